#pragma once
// EditLookupClass: a column editor whose value is checked against (or picked from) another list.
//
// The control is a drop-down combination without a drop list: an entry into which the user types
// the value, with a look-up button beside it showing Icon (the runtime's "..." unless a program
// chooses another of its icons). The drop button always runs the lookup, AskLookup(true); the cell
// stays open afterwards (EditAction_LookupDone). Leaving the cell with Tab, Shift+Tab, Enter, Down
// or Up first runs AskLookup(false): the key acts only when it returns EditAction_LookupDone,
// otherwise the key is ignored and the cell stays open. Esc leaves without a lookup. A row
// completed in any other way (a click elsewhere, a key while another cell is current) is taken
// as it stands: TakeAccepted does no lookup.
//
// AskLookup returns EditAction_LookupDone when the cell's value is acceptable (possibly after the
// user picked one, which it puts into UseVar), EditAction_None otherwise. The framework's version
// accepts every value.
//
// Thread rule: an editor belongs to its window's thread.

#include <string>

#include "framework/edit_entry_class.h"
#include "framework/eip_actions.h"
#include "runtime/vocabulary.h"

namespace fw {

class EditLookupClass : public EditEntryClass {
 public:
  std::string Icon = rt::ICON_Ellipsis;  // shown on the look-up button; set before Init

  int CreateControl() override;
  int TakeEvent(int event) override;
  virtual int AskLookup(bool pForce);
};

}  // namespace fw
