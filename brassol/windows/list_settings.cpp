/*
 * Sets the shared delete, arrow-key, button and popup behaviour on a browse. The view button is
 * always attached; the other three only when the window's request is not ViewRecord.
 */
#include "brassol/windows/list_settings.h"

#include "framework/eip_actions.h"
#include "framework/request_codes.h"
#include "framework/window_manager.h"

namespace brassol {

void UseListSettings(fw::BrowseClass& browse, const ListButtons& buttons) {
  browse.DeleteAction = fw::RowDelete_AtOnce;
  browse.ArrowAction = fw::RowAction_CarryOn | fw::RowAction_SameColumn;
  // A browse without a window counts as editable.
  const bool view_only = browse.Window() != nullptr && browse.Window()->Request == fw::ViewRecord;
  if (!view_only) {
    browse.InsertControl = buttons.insert;
    browse.ChangeControl = buttons.change;
    browse.DeleteControl = buttons.del;
  }
  browse.ViewControl = buttons.view;
  browse.UsePopup = true;
  browse.EditViaPopup = true;
}

}  // namespace brassol
