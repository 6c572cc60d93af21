#pragma once
// The column editors of the invoice form's line list (in-list editing of ITEMS):
//
//   ForwardEntryClass   an entry over the cell in which Enter moves to the next column (instead of
//                       completing the row), as Tab does. Used for the description and the price.
//   QuantityEditClass   the quantity: leaving the cell by a key refuses a zero quantity with
//                       "ATENCION : Debe informar una cantidad" (caption "VALIDACION") and keeps
//                       the cell open; otherwise refills the row from its article (FillLine), or,
//                       when the ARTICULO buffer does not hold the row's article (it was deleted),
//                       works out the total from the row's own price (RecomputeTotal). The
//                       same check runs when the row is completed in any other way (TakeAccepted
//                       returns Level_Notify), so a line is never saved with a zero quantity.
//   ArticleEditClass    the article code: an entry with a look-up button showing "..." beside it.
//                       Leaving the cell forward looks the typed code up in ARTICULO (Shift+Tab
//                       moves back without a look-up; the row's completion then looks the code
//                       up when it was not); a missing code opens
//                       the article picker (Browse_Articulos, SelectRecord); the button opens the
//                       picker directly. A line whose stored article was deleted keeps its code,
//                       description and price: leaving the cell without typing a code looks
//                       nothing up, and closing the picker opened by the button keeps the code.
//
// A line total that would not fit its DECIMAL(4,2) field is refused with a message naming the
// limit: the quantity cell stays open, and the row cannot be completed (the quantity's completion
// check) until quantity or price are fixed; the total is never stored as another number.
//
// Each editor works on the line list's queue buffer (the LinesQueueRecord its UseVar points
// into) and on the thread's ARTICULO buffer. Thread rule: the form's thread.

#include "framework/edit_entry_class.h"
#include "quillet/windows/fill_line.h"
#include "quillet/windows/refusal_text.h"

namespace quillet {

inline constexpr const char* kQuantityMissingText = "ATENCION : Debe informar una cantidad";
inline constexpr const char* kLineTotalTooLargeText =
    "ATENCION : El total de la linea supera 99,999.99|Corrija la cantidad o el precio";

class ForwardEntryClass : public fw::EditEntryClass {
 public:
  explicit ForwardEntryClass(LinesQueueRecord& row) : row_(row) {}
  // Alert keys only: Enter gives EditAction_Next (next column), every other key EditClass's
  // action; the control's text is then copied into UseVar. A text the cell cannot take is
  // refused with RejectedWords naming the column (caption "VALIDACION"): EditAction_Refused,
  // the cell stays open (Esc is never refused). Anything else: EditAction_None.
  int TakeEvent(int event) override;

 protected:
  // FillLine on the edited row; false when the total does not fit (told to the user with `tell`).
  bool fillLine(bool tell);
  LinesQueueRecord& row_;
};

class QuantityEditClass : public ForwardEntryClass {
 public:
  using ForwardEntryClass::ForwardEntryClass;
  // EditAction_Refused (stay in the cell) for a zero quantity or a line total that does not fit;
  // else the key's action, after FillLine.
  int TakeEvent(int event) override;
  // Completion check: Level_Notify for a zero quantity or a total that does not fit, else
  // `action`.
  int TakeAccepted(int action) override;
};

class ArticleEditClass : public ForwardEntryClass {
 public:
  using ForwardEntryClass::ForwardEntryClass;
  int CreateControl() override;
  // Leaving the cell forward (Tab, Enter, Down, Up) looks the code up; Shift+Tab does not.
  int TakeEvent(int event) override;
  // Completion check: a code not yet looked up (left by Shift+Tab) is looked up now, as Tab
  // would; Level_Notify when the line's total then does not fit.
  int TakeAccepted(int action) override;

 private:
  // Looks the row's code up and fills the row, or opens the picker when no article has it;
  // false when the total does not fit (told when `tell`).
  bool lookUp(bool tell);
  // The row's description and price belong to its code: looked up (or re-read with the line), or
  // kept from a line whose article is gone.
  bool lookedUp() const;
  // Runs the article picker on this thread; true when an article was chosen (in ART).
  bool pick();
};

}  // namespace quillet
