#pragma once
// The message a window shows when the runtime refuses what the user typed into a field: a number
// too large for the field's variable, a text that is not a number, a character that the program's
// text (Windows-1252) cannot hold. A program sets its wording once at start-up (Quillet: Spanish);
// until then the framework's English words apply.
//
// Per process by design: set at start-up, read by every window on any thread (guarded).

#include <string>
#include <string_view>

#include "runtime/event.h"
#include "runtime/window.h"

namespace fw {

struct RejectedMessage {
  std::string caption;
  std::string text;  // Windows-1252; "|" starts a new line
};

// Words the refusal of `field`'s text (the name the user knows the field by; may be empty).
using RejectedWording = RejectedMessage (*)(std::string_view field, const rt::Refusal& refusal);

void SetRejectedWording(RejectedWording wording);
RejectedMessage WordRejected(std::string_view field, const rt::Refusal& refusal);

// The largest value of the refused field as the user reads numbers ("99,999.99", "65535"); empty
// when the field is not numeric.
std::string LargestText(const rt::Refusal& refusal);

// The name a control is known by: the caption of the prompt declared just before it, without its
// '&' marks and a trailing ':' ("Descripci\xF3n:" -> "Descripci\xF3n"); empty when it has none.
std::string FieldNameOf(const rt::Window& window, int feq);

// Shows the refusal of `feq`'s text in a message box (exclamation icon, OK) on the calling thread,
// worded by the program's wording, naming the field by FieldNameOf.
void ShowRejected(const rt::Window& window, int feq, const rt::Refusal& refusal);

}  // namespace fw
