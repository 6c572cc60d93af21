#pragma once
// The settings every Brassol list shares once its in-list editor has its column editors: a row is
// deleted at once, without a question; Down and Up save without asking and go on with the next or
// previous row in the same column (Enter, Tab and leaving the row keep the framework's defaults);
// the insert, change and delete buttons serve the list unless its window was opened to view, the
// view button always; the list's right-click menu offers the buttons' actions.
//
// Thread rule: the list's window thread, during its set-up.

#include "framework/browse_class.h"

namespace brassol {

struct ListButtons {
  int insert, change, del, view;
};

void UseListSettings(fw::BrowseClass& browse, const ListButtons& buttons);

}  // namespace brassol
