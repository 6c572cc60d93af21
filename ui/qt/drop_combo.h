#pragma once
// The widget of a drop combination control: an edit field with a drop button beside it (a look-up
// button when the control names an icon: "..." for rt::ICON_Ellipsis), or only the drop button
// when the control is declared so. The button never takes the focus and reports through
// `on_drop`; the field is reached through edit() by the owner, which handles its text and keys.
// GUI thread only.

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace uiqt {

struct ButtonFace;

class DropCombo : public QWidget {
  Q_OBJECT
 public:
  std::function<void()> on_drop;

  explicit DropCombo(QWidget* parent = nullptr);
  // Both set the widget again only when the value differs from what it shows.
  void setButtonOnly(bool button_only);
  // The button's face for the control's icon (icon_names.h: an arrow when it names none); kept by
  // the program's ScreenResources, it outlives the widget.
  void setButtonFace(const ButtonFace& face);

  QLineEdit* edit() const { return edit_; }
  QToolButton* button() const { return button_; }

 private:
  QLineEdit* edit_;
  QToolButton* button_;
  std::optional<bool> button_only_;  // as last set
  const ButtonFace* face_ = nullptr;  // the face the button shows, once set
};

}  // namespace uiqt
