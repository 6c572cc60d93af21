/*
 * Implements the base column editor of in-list editing: it makes, shows and removes the editing
 * control over one list cell, turns alert keys into edit action codes, and copies an accepted
 * value into the queue field. Every step that touches the control first checks window_ and Feq.
 * With no placed window, or no control (the base CreateControl makes none), those steps do
 * nothing. Subclasses build their control through MakeCellControl, which reads the list's format
 * for the column's picture.
 */
#include "framework/edit_class.h"

#include "framework/eip_actions.h"
#include "framework/rejected_message.h"
#include "runtime/event.h"
#include "runtime/list_format.h"
#include "runtime/message_box.h"
#include "runtime/vocabulary.h"

namespace fw {

EditClass::~EditClass() = default;

int EditClass::CreateControl() { return 0; }

// The fields are stored first because CreateControl uses the column, list and UseVar, and
// SetAlerts, SetReadOnly and ResetControl need the Feq it sets.
void EditClass::Init(int column, int list_box, rt::Binding use_var) {
  FieldNo = column;
  ListBoxFeq = list_box;
  UseVar = use_var;
  CreateControl();
  SetAlerts();
  SetReadOnly(ReadOnly);
  ResetControl();
}

void EditClass::Kill() {
  if (window_ && Feq) window_->destroyControl(Feq);
  // Feq is cleared even without a window, so every later step treats the editor as having no
  // control.
  Feq = 0;
}

void EditClass::SetAlerts() {
  if (!window_ || !Feq) return;
  for (int key : {rt::TabKey, rt::ShiftTab, rt::EnterKey, rt::EscKey, rt::DownKey, rt::UpKey})
    window_->addAlert(Feq, key);
}

void EditClass::SetReadOnly(bool state) {
  ReadOnly = state;
  if (window_ && Feq) window_->setReadOnly(Feq, state);
}

int EditClass::TakeAccepted(int action) {
  // Without a control (the column is not the current one) there is nothing to copy.
  if (!window_ || !Feq) return action;
  if (const rt::UpdateResult taken = window_->update(Feq); !taken.ok) {
    // The cell stays open; the user hears why, in the program's words, naming the column.
    std::string column;
    if (const auto format = rt::parseListFormat(window_->listFormat(ListBoxFeq));
        format && FieldNo >= 1 && FieldNo <= static_cast<int>(format->size()))
      column = (*format)[FieldNo - 1].header;
    const RejectedMessage m = WordRejected(column, taken.refusal);
    rt::message(m.text, m.caption, rt::ICON_Exclamation, rt::BUTTON_OK);
    return EditAction_None;
  }
  return action;
}

int EditClass::TakeEvent(int event) {
  // Only alert-key events carry one of these keys; SetAlerts made these six keys alerts of the
  // control.
  if (event != rt::EVENT_AlertKey) return EditAction_None;
  switch (rt::keyCode()) {
    case rt::TabKey: return EditAction_Next;
    case rt::ShiftTab: return EditAction_Previous;
    case rt::EnterKey: return EditAction_Complete;
    case rt::EscKey: return EditAction_Cancel;
    case rt::DownKey: return EditAction_Down;
    case rt::UpKey: return EditAction_Up;
    default: return EditAction_None;
  }
}

void EditClass::ResetControl() {
  if (window_ && Feq) window_->display(Feq);
}

std::string EditClass::ColumnPicture() const {
  if (!window_ || !ListBoxFeq || FieldNo < 1) return {};
  const auto columns = rt::parseListFormat(window_->listFormat(ListBoxFeq));
  // FieldNo is 1-based: column 3 of a four-column format reads element 2.
  if (!columns || FieldNo > static_cast<int>(columns->size())) return {};
  return (*columns)[FieldNo - 1].picture;
}

bool EditClass::Empty() const {
  if (!UseVar) return true;
  if (UseVar->isNumeric()) return UseVar->number().isZero();
  // Text made only of spaces, or no text at all, counts as empty.
  return UseVar->rawText().find_first_not_of(' ') == std::string::npos;
}

int EditClass::MakeCellControl(rt::ControlDecl control) {
  if (!window_ || !window_->isOpen()) return 0;
  control.overCell(ListBoxFeq, row_, FieldNo);
  // A picture the caller already set is kept; otherwise the column's own is used, which may be
  // empty.
  if (control.v.picture.empty()) control.picture(ColumnPicture());
  if (UseVar) control.use(*UseVar);
  Feq = window_->createControl(control);
  return Feq;
}

int EditClass::MakeLookupCellControl(const std::string& icon) {
  // A drop combo without a drop list: its drop button is the look-up button.
  return MakeCellControl(rt::ControlDecl::dropCombo(0, ColumnPicture()).icon(icon));
}

}  // namespace fw
