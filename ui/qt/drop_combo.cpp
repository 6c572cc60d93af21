/*
 * Builds the drop combination widget: a line edit stretched beside a tool button, with no margins
 * or spacing, and switches between that pair and the button alone. The edit is the focus proxy
 * except in button-only mode, where the widget takes the focus itself.
 */
#include "ui/qt/drop_combo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "ui/qt/icon_names.h"

namespace uiqt {

DropCombo::DropCombo(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit_, 1);
  layout->addWidget(button_);
  button_->setArrowType(Qt::DownArrow);
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  setFocusProxy(edit_);
  connect(button_, &QToolButton::clicked, this, [this] {
    if (on_drop) on_drop();
  });
}

void DropCombo::setButtonOnly(bool button_only) {
  // button_only_ starts empty, so the first call always applies its value, even when that value is
  // false.
  if (button_only_ == button_only) return;
  button_only_ = button_only;
  edit_->setVisible(!button_only);
  if (button_only) {
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusProxy(nullptr);
  } else {
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFocusProxy(edit_);
  }
}

void DropCombo::setButtonFace(const ButtonFace& face) {
  // Faces are compared by address, not by content, so passing the same kept face object again does
  // nothing.
  if (face_ == &face) return;
  face_ = &face;
  button_->setArrowType(face.arrow.value_or(Qt::NoArrow));
  button_->setIcon(face.icon);
  button_->setText(face.caption);
  button_->setToolButtonStyle(face.caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                     : Qt::ToolButtonTextOnly);
}

}  // namespace uiqt
