/*
 * Keeps a wanted window rectangle inside the screen it overlaps most, shrinking its size only
 * where that screen is smaller.
 */
#include "ui/qt/screen_fit.h"

#include <algorithm>

namespace uiqt {
namespace {

// An empty intersection counts as 0, so a screen the window misses never beats the starting best
// of 0.
qint64 area(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

}  // namespace

QRect fitOnScreens(const QRect& wanted, const QList<QRect>& available, const QRect& primary) {
  for (const QRect& screen : available) {
    if (screen.contains(wanted)) return wanted;
  }
  // With no overlap at all, the primary screen is kept as the target.
  QRect screen = primary;
  qint64 best = 0;
  for (const QRect& s : available) {
    const qint64 overlap = area(s.intersected(wanted));
    if (overlap > best) {
      best = overlap;
      screen = s;
    }
  }
  // This happens only when nothing overlaps and the primary rectangle is empty as well.
  if (screen.isEmpty()) return wanted;  // no screen known: nothing to fit to
  const int w = std::min(wanted.width(), screen.width());
  const int h = std::min(wanted.height(), screen.height());
  // The window is clamped into the screen. For example, x 1900 and width 400 on a screen from 0 to
  // 1920 give x = 1920 - 400 = 1520.
  const int x = std::clamp(wanted.x(), screen.left(), screen.left() + screen.width() - w);
  const int y = std::clamp(wanted.y(), screen.top(), screen.top() + screen.height() - h);
  return QRect(x, y, w, h);
}

}  // namespace uiqt
