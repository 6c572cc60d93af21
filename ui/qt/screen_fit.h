#pragma once
// Where a top-level window is shown so that a person can see it.
//
// A window keeps its place between runs (the program reads it back from its INI file), and the
// screens may have changed since: a monitor removed, a smaller resolution, or a place written by
// hand. fitOnScreens keeps the window as wanted when it lies wholly on one screen's available
// area; otherwise it takes the screen the window overlaps most (the primary screen when it
// overlaps none), shrinks the size to that screen only where it does not fit, and moves the
// window inside it. Pixels, the screens' available areas (without task bars). Pure function.

#include <QList>
#include <QRect>

namespace uiqt {

QRect fitOnScreens(const QRect& wanted, const QList<QRect>& available, const QRect& primary);

}  // namespace uiqt
