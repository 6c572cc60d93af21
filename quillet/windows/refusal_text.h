#pragma once
// The words Quillet shows when a field refuses what was typed into it. The runtime refuses a text
// that the field's variable cannot hold (a number past the field's limit, a text that is not a
// number, a character that Quillet's text cannot hold); Quillet says why in its own language and
// writes the limit as its lists show numbers. Pure functions: any thread.

#include <string>
#include <string_view>

#include "framework/rejected_message.h"
#include "runtime/event.h"

namespace quillet {

// The caption of Quillet's own warnings about typed values.
inline constexpr const char* kValidationCaption = "VALIDACION";

// "ATENCION : Valor no aceptado en <field>", and on the next line why: a number beyond `limit`
// either way, or a text that is not a number. Windows-1252, as every text of a window.
std::string RefusalText(std::string_view field, std::string_view typed, std::string_view limit);

// "ATENCION : El carácter <U+XXXX> no se puede guardar en <field>", and on the next line that
// nothing was saved. `unheld` is the character (UTF-8); Windows-1252, as every text of a window.
std::string UnheldCharacterText(std::string_view field, std::string_view unheld);

// Quillet's wording of any refusal (caption "VALIDACION"): UnheldCharacterText when the text held
// a character Quillet cannot store, else RefusalText with the field's own limit. Installed at
// start-up for every window (fw::SetRejectedWording).
fw::RejectedMessage RejectedWords(std::string_view field, const rt::Refusal& refusal);

}  // namespace quillet
