#pragma once
// Pictures of a program's windows for the user's guide, taken from the widgets the Qt front end
// shows (QWidget::grab, so they work on the offscreen platform).
//
// A picture is one window as drawn, with the windows that lie over it (a menu that is open, a
// window called from it) painted in at their places on screen. A top-level window gets a plain
// title strip with its title, since no window manager draws one on the offscreen platform.
// savePicture refuses a picture that is blank or nearly so (one that shows no window at all),
// so a tour whose windows stopped drawing fails instead of writing empty pictures.
//
// GUI thread only.

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

namespace screens {

// `base` as drawn (a top-level window with its title strip) with each of `over` painted in at its
// place relative to `base`.
QImage pictureOf(QWidget* base, const std::vector<QWidget*>& over = {});

// Writes `picture` as the PNG `path`; false with `error` set when it is blank or not written.
bool savePicture(const QImage& picture, const std::string& path, std::string& error);

}  // namespace screens
