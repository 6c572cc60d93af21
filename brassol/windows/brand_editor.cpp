#include "brassol/windows/brand_editor.h"

#include "framework/request_codes.h"
#include "runtime/message_box.h"
#include "runtime/vocabulary.h"

namespace brassol {

int BrandEditClass::TakeAccepted(int action) {
  const int r = fw::EditEntryClass::TakeAccepted(action);
  if (r == 0 || editor_.NewRow() || !Empty()) return r;
  rt::message(kBlankBrandText, kBlankBrandCaption, rt::ICON_Exclamation, rt::BUTTON_OK);
  return fw::Level_Notify;  // the row stays open on this column
}

}  // namespace brassol
