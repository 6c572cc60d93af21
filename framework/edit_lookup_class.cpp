/*
 * Runs a look-up column editor's lookup: the look-up button always runs it and keeps the cell
 * open, and leaving keys other than Esc act only when AskLookup accepts.
 */
#include "framework/edit_lookup_class.h"

#include "framework/eip_actions.h"
#include "runtime/vocabulary.h"

namespace fw {

int EditLookupClass::CreateControl() { return MakeLookupCellControl(Icon); }

int EditLookupClass::TakeEvent(int event) {
  if (event == rt::EVENT_DroppingDown) {
    AskLookup(true);
    ResetControl();
    return EditAction_LookupDone;
  }
  const int action = EditEntryClass::TakeEvent(event);
  if (action == EditAction_None || action == EditAction_Cancel) return action;
  const int found = AskLookup(false);
  ResetControl();
  return found == EditAction_LookupDone ? action : EditAction_None;
}

int EditLookupClass::AskLookup(bool pForce) {
  (void)pForce;
  // The base lookup copies the control into UseVar and accepts any value.
  if (window_ && Feq) window_->update(Feq);
  return EditAction_LookupDone;
}

}  // namespace fw
