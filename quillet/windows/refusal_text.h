#pragma once
// The words Quillet shows when a field refuses what was typed into it. The runtime refuses a text
// that the field's variable cannot hold (a number past the field's limit, a text that is not a
// number); Quillet says why in its own language and writes the limit as its lists show numbers.
// Pure functions: any thread.

#include <string>
#include <string_view>

namespace quillet {

// The caption of Quillet's own warnings about typed values.
inline constexpr const char* kValidationCaption = "VALIDACION";
// The largest amount a DECIMAL(4,2) field holds (prices, quantities, totals), as the lists show it.
inline constexpr const char* kAmountLimitText = "99,999.99";
// The largest article code (a 16-bit field).
inline constexpr const char* kCodeLimitText = "65535";

// "ATENCION : Valor no aceptado en <field>", and on the next line why: a number beyond `limit`
// either way, or a text that is not a number. Windows-1252, as every text of a window.
std::string RefusalText(std::string_view field, std::string_view typed, std::string_view limit);

}  // namespace quillet
