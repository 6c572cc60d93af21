/*
 * Each getter looks its key up and builds the value only on the first miss. It then returns a
 * reference to the stored entry. std::map never moves its elements when others are added, so
 * references handed out earlier stay valid.
 */
#include "ui/qt/screen_resources.h"

namespace uiqt {

const QFont& ScreenResources::font(const std::string& name, int point_size) {
  const auto key = std::make_pair(name, point_size);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) it = fonts_.emplace(key, windowFont(name, point_size)).first;
  return it->second;
}

const DialogUnits& ScreenResources::units(const QFont& font) {
  // Two QFont objects with equal keys share one DialogUnits.
  const QString key = font.key();
  auto it = units_.find(key);
  if (it == units_.end()) it = units_.emplace(key, DialogUnits(font)).first;
  return it->second;
}

const QIcon& ScreenResources::icon(const std::string& file_name) {
  auto it = icons_.find(file_name);
  if (it == icons_.end()) it = icons_.emplace(file_name, iconFor(file_name)).first;
  return it->second;
}

const ButtonFace& ScreenResources::face(const std::string& icon) {
  auto it = faces_.find(icon);
  if (it == faces_.end()) it = faces_.emplace(icon, buttonFace(icon)).first;
  return it->second;
}

}  // namespace uiqt
