#include "quillet/windows/line_editors.h"

#include <cstring>
#include <iterator>
#include <string>

#include "framework/eip_actions.h"
#include "framework/program_globals.h"
#include "framework/request_codes.h"
#include "quillet/tables/articulo.h"
#include "quillet/tables/dictionary.h"
#include "quillet/tables/items.h"
#include "quillet/windows/browse_articulos.h"
#include "runtime/event.h"
#include "runtime/message_box.h"
#include "runtime/vocabulary.h"
#include "runtime/window_decl.h"

namespace quillet {
namespace {

// The header of each column of the line list, as the user sees them (Windows-1252).
std::string columnName(int column) {
  static const char* const kHeaders[] = {"NOrden",         "Cantidad", "IDArticulo",
                                         "Descripci\xF3n", "Unitario", "Total"};
  const int count = static_cast<int>(std::size(kHeaders));
  return column >= 1 && column <= count ? kHeaders[column - 1] : "";
}

void warn(const char* text) {
  rt::message(text, kValidationCaption, rt::ICON_Exclamation, rt::BUTTON_OK);
}

bool totalFits(const LinesQueueRecord& row) {
  return FitsTotal(row.ITE_UNITARIO.value() * row.ITE_CANTIDAD.value());
}

// The row still holds its stored article code (the ITEMS buffer keeps the line as it was read
// while the row is edited) and no article has that code any more: the ARTICULO buffer, re-read
// with the line or just fetched, does not hold it. Such a row keeps its code, description and
// price; nothing is looked up for it until the user types a code.
bool storedArticleGone(const LinesQueueRecord& row) {
  return row.ITE_IDARTICULO != 0 && row.ITE_IDARTICULO == ITE.IDARTICULO &&
         ART.IDARTICULO != row.ITE_IDARTICULO;
}

}  // namespace

int ForwardEntryClass::TakeEvent(int event) {
  if (event != rt::EVENT_AlertKey) return fw::EditAction_None;
  const int action =
      rt::keyCode() == rt::EnterKey ? fw::EditAction_Next : fw::EditClass::TakeEvent(event);
  if (window_ == nullptr || Feq == 0) return action;
  const rt::UpdateResult taken = window_->update(Feq);
  // Esc leaves whatever was typed; any other key is refused with the reason, and the cell stays.
  if (!taken.ok && action != fw::EditAction_None && action != fw::EditAction_Cancel) {
    warn(RejectedWords(columnName(FieldNo), taken.refusal).text.c_str());
    return fw::EditAction_Refused;
  }
  return action;
}

bool ForwardEntryClass::fillLine(bool tell) {
  // The row's article is in the buffer (or the row has none yet): its description and price, as
  // they are now. Otherwise the row keeps its own and only the total follows the quantity.
  const FillResult r =
      ART.IDARTICULO == row_.ITE_IDARTICULO ? FillLine(row_, ART) : RecomputeTotal(row_);
  if (r == FillResult::Ok) return true;
  if (tell) warn(kLineTotalTooLargeText);
  return false;
}

int QuantityEditClass::TakeEvent(int event) {
  const int result = ForwardEntryClass::TakeEvent(event);
  if (result == fw::EditAction_None || result == fw::EditAction_Cancel ||
      result == fw::EditAction_Refused)
    return result;
  if (row_.ITE_CANTIDAD.value().isZero()) {
    warn(kQuantityMissingText);
    return fw::EditAction_Refused;
  }
  if (!fillLine(true)) return fw::EditAction_Refused;
  if (window_ != nullptr) window_->display();
  return result;
}

int QuantityEditClass::TakeAccepted(int action) {
  const int r = ForwardEntryClass::TakeAccepted(action);
  if (r == fw::EditAction_None || r == fw::Level_Notify) return r;
  if (row_.ITE_CANTIDAD.value().isZero()) {
    warn(kQuantityMissingText);
    return fw::Level_Notify;
  }
  if (!totalFits(row_)) {
    warn(kLineTotalTooLargeText);
    return fw::Level_Notify;
  }
  return r;
}

int ArticleEditClass::TakeAccepted(int action) {
  const int r = ForwardEntryClass::TakeAccepted(action);
  if (r == fw::EditAction_None || r == fw::Level_Notify || action == fw::EditAction_Previous ||
      lookedUp())
    return r;
  // A code left by a move back: the row is not stored or carried on with another article's
  // description and price.
  return lookUp(true) ? r : fw::Level_Notify;
}

int ArticleEditClass::CreateControl() { return MakeLookupCellControl(rt::ICON_Ellipsis); }

bool ArticleEditClass::pick() {
  (void)fw::CallProcedure(Browse_Articulos, fw::SelectRecord);
  return ART.IDARTICULO != 0;
}

bool ArticleEditClass::lookUp(bool tell) {
  ART.IDARTICULO = row_.ITE_IDARTICULO;
  bool fits = true;
  if (Access_ARTICULO->TryFetch(ART_POR_IDARTICULO) == fw::Level_Benign) {
    fits = fillLine(tell);
  } else {
    // No article with that code: the user picks one (the list opens at the first article).
    Access_ARTICULO->ClearBuffer();
    ART.IDARTICULO = 0;
    if (pick()) {
      row_.ITE_IDARTICULO = ART.IDARTICULO;
      fits = fillLine(tell);
    } else {
      row_.ITE_IDARTICULO = 0;
    }
    ResetControl();
  }
  if (window_ != nullptr) window_->display();
  return fits;
}

bool ArticleEditClass::lookedUp() const {
  return row_.ITE_IDARTICULO == ART.IDARTICULO || storedArticleGone(row_);
}

int ArticleEditClass::TakeEvent(int event) {
  const bool typed = window_ != nullptr && Feq != 0 && window_->edited(Feq);
  const int result = ForwardEntryClass::TakeEvent(event);
  // A total that does not fit is told here when the user moves within the row; when the row is
  // being completed (Down, Up) the quantity's completion check tells it and keeps the row open.
  const bool tell = result != fw::EditAction_Down && result != fw::EditAction_Up;
  if (result == fw::EditAction_Refused) return result;
  // Moving back to an earlier cell looks nothing up: the user goes there to mend something (a
  // quantity whose total was refused), and the code is looked up when the row goes on or ends.
  if (result != fw::EditAction_None && result != fw::EditAction_Cancel &&
      result != fw::EditAction_Previous && (typed || !storedArticleGone(row_)))
    (void)lookUp(tell);
  if (event == rt::EVENT_DroppingDown) {
    // "...": the picker opens at the article in the buffer. The Enter pressed for the user looks
    // the chosen article up again and tells then what does not fit.
    if (pick()) {
      row_.ITE_IDARTICULO = ART.IDARTICULO;
      (void)fillLine(false);
      if (window_ != nullptr) window_->pressKey(rt::EnterKey);
    } else if (!storedArticleGone(row_)) {
      row_.ITE_IDARTICULO = 0;
    }
    ResetControl();
    if (window_ != nullptr) window_->display();
    return fw::EditAction_None;
  }
  return result;
}

}  // namespace quillet
