#pragma once
// Icons for the icon file names that windows and buttons carry ("WAOK.ICO", "Close.ico" ...).
//
// A known name maps to a freedesktop theme icon, with one of the style's own pixmaps when the
// theme lacks it; an unknown or empty name gives a null QIcon (the control shows no icon).
// Names are compared without regard to case. GUI thread only.
// The runtime's own icons (a leading '~', runtime/vocabulary.h) are drawn by buttonFace.

#include <QIcon>
#include <QString>
#include <optional>
#include <string>

namespace uiqt {

// The theme icon name for an icon file name; empty when the file name is not known.
QString themeNameForIcon(const std::string& file_name);
QIcon iconFor(const std::string& file_name);

// How a small button (a look-up button beside an entry) shows one of the runtime's own icons
// (rt::ICON_Ellipsis ...) or an icon file: as a caption ("..."), as an arrow, or as an icon.
struct ButtonFace {
  QString caption;
  std::optional<Qt::ArrowType> arrow;
  QIcon icon;
};
// The face of `icon`; a downward arrow for an empty or unknown name.
ButtonFace buttonFace(const std::string& icon);

}  // namespace uiqt
