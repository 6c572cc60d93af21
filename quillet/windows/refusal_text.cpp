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

std::string UnheldCharacterText(std::string_view field, std::string_view unheld) {
  return rt::utf8ToCp1252("ATENCION : El carácter ") + rt::codePointName(unheld) +
         rt::utf8ToCp1252(" no se puede guardar en ") + std::string(field) + "|" +
         rt::utf8ToCp1252("No se guardó nada: quite o cambie ese carácter");
}

fw::RejectedMessage RejectedWords(std::string_view field, const rt::Refusal& refusal) {
  fw::RejectedMessage m;
  m.caption = kValidationCaption;
  m.text = refusal.unheld.empty() ? RefusalText(field, refusal.text, fw::LargestText(refusal))
                                  : UnheldCharacterText(field, refusal.unheld);
  return m;
}

}  // namespace quillet
