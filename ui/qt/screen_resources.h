#pragma once
// The fonts, dialog-unit scales, icons and button faces of a program's windows, made once per
// program and shared by every window, so that drawing a snapshot never builds one again.
//
// A window font is kept by its name and point size (as windowFont gives it), the dialog units by
// the font they measure, an icon by its file name (icon_names.h; a QIcon keeps each size it was
// drawn at, so its picture is decoded once per size), a small button's face by its icon name, and
// the lists' cell texts laid out (cell_text_cache.h).
// The references returned stay valid as long as the object. Owned by the front end; GUI thread
// only.

#include <QFont>
#include <QIcon>
#include <QString>
#include <map>
#include <string>
#include <utility>

#include "ui/qt/cell_text_cache.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/icon_names.h"

namespace uiqt {

class ScreenResources {
 public:
  const QFont& font(const std::string& name, int point_size);
  const DialogUnits& units(const QFont& font);
  // A null icon for a name that is not known.
  const QIcon& icon(const std::string& file_name);
  const ButtonFace& face(const std::string& icon);
  CellTextCache& cellTexts() { return cell_texts_; }

 private:
  std::map<std::pair<std::string, int>, QFont> fonts_;
  std::map<QString, DialogUnits> units_;  // by QFont::key()
  std::map<std::string, QIcon> icons_;
  std::map<std::string, ButtonFace> faces_;
  CellTextCache cell_texts_;
};

}  // namespace uiqt
