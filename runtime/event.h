#pragma once
// The current event of the calling thread: what Window::accept last returned, or what a nested
// window procedure left when it returned (its caller's event is put back when a nested window
// closes). All functions read thread-local state and may be called on any program thread.

#include <optional>
#include <string>

#include "runtime/decimal.h"
#include "runtime/vocabulary.h"

namespace rt {

int event();             // EVENT_ code; 0 before the first accept
int field();             // the control the event concerns; 0 for window events
int keyCode();           // key code of the key or mouse action behind the event (0 when none)
int mouseRow();          // list row of a click (1-based; 0 = none)
int mouseCol();          // list column of a click (1-based; 0 = none)
double thumbFraction();  // EVENT_ScrollDrag: where the thumb was dropped, 0..1
char typedChar();        // EVENT_Locate: the character typed (Windows-1252)

// Why a control's text was refused (EVENT_Rejected, and Window::update's refusals).
struct Refusal {
  std::string text;    // the refused text as the control holds it (Windows-1252)
  std::string reason;  // the runtime's reason in English, as the status bar shows it
  // The first character the user typed that Windows-1252 cannot hold (UTF-8), empty when every
  // character could be held. The control's text has '?' in its place; it is never stored.
  std::string unheld;
  // The largest number the control's variable holds, when it is numeric (a DECIMAL(4,2) field:
  // 99999.99). A program says it when a number did not fit.
  std::optional<Decimal> largest;
};
// EVENT_Rejected: why the text of rt::field() was refused. Empty for other events.
const Refusal& refusal();

}  // namespace rt
