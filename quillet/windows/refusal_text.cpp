#include "quillet/windows/refusal_text.h"

#include "runtime/codepage.h"
#include "runtime/decimal.h"

namespace quillet {

std::string RefusalText(std::string_view field, std::string_view typed, std::string_view limit) {
  // `field` comes from the window (Windows-1252); the words here are written in UTF-8.
  std::string text = "ATENCION : Valor no aceptado en " + std::string(field) + "|";
  // Thousands separators as the lists show them are part of a number the user may type.
  std::string digits;
  for (char c : typed)
    if (c != ',' && c != ' ') digits.push_back(c);
  if (rt::Decimal::parse(digits))
    text += rt::utf8ToCp1252("El número supera el límite del campo: ") + std::string(limit) +
            rt::utf8ToCp1252(" como máximo");
  else
    text += rt::utf8ToCp1252("No es un número");
  return text;
}

}  // namespace quillet
