/*
 * Tests Quillet's Spanish error block in two ways. It reads the raw bytes and decodes the block
 * against the framework's English defaults, and it loads the block into a real ErrorClass whose
 * boxes go to a recording presenter. placeholdersOf and decodeById prepare the comparisons,
 * LastBox captures what would be shown, and SpanishErrors wires a fresh error manager with the
 * Spanish block added. Each raised case checks caption, filled-in text, buttons and whether the
 * program was told to end.
 */
#include "quillet/app/messages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/error_catalogue_english.h"
#include "framework/error_class.h"
#include "runtime/codepage.h"

namespace {

constexpr std::uint8_t N = fw::Severity_Notice;

// The placeholder names a text uses ("%File", "%ErrorText" ...).
std::set<std::string> placeholdersOf(const std::string& text) {
  // A set, so a repeated placeholder counts once and order does not matter. For example, "Error:
  // (%ErrorText) creando %File." gives {"%ErrorText", "%File"}, since each name stops at the first
  // non-letter.
  std::set<std::string> names;
  // Each search resumes one past the last '%'. A '%' followed by a non-letter, or ending the text,
  // therefore yields just "%" as a name.
  for (std::size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i + 1)) {
    std::size_t end = i + 1;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
    names.insert(text.substr(i, end - i));
  }
  return names;
}

// Keys the decoded entries by identifier. A failed decode or a repeated identifier is recorded as
// a non-fatal failure and the first occurrence is kept, so the later checks still run.
std::map<std::uint16_t, fw::ErrorEntry> decodeById(const fw::ErrorBlock& block) {
  fw::ErrorEntriesResult r = fw::decodeErrorBlock(block);
  EXPECT_TRUE(r.ok) << r.error;
  std::map<std::uint16_t, fw::ErrorEntry> byId;
  for (const fw::ErrorEntry& e : r.entries) {
    EXPECT_TRUE(byId.emplace(e.id, e).second) << "identifier " << e.id << " appears twice";
  }
  return byId;
}

TEST(QuilletMessages, BlockLayoutIsCountThenLatin1Entries) {
  const fw::ErrorBlock& block = quillet::DefaultErrors();
  // The two count bytes must exist before they are read.
  ASSERT_GE(block.size(), 2u);
  // Low byte first: the count is block[0] plus block[1] shifted up eight bits.
  EXPECT_EQ(block[0] | (block[1] << 8), 53);

  // Walk the raw bytes to message 1 and check its title is stored in Latin-1, one byte per
  // character ("Retribución": ó is 0xF3), with the lengths in front.
  std::size_t pos = 2;
  bool found = false;
  while (pos + 3 <= block.size()) {
    const int id = block[pos] | (block[pos + 1] << 8);
    const std::size_t title_len = block[pos + 3];
    const std::string title(block.begin() + pos + 4, block.begin() + pos + 4 + title_len);
    const std::size_t text_len = block[pos + 4 + title_len];
    if (id == 1) {
      // The severity byte sits right after the two identifier bytes.
      EXPECT_EQ(block[pos + 2], N);
      EXPECT_EQ(title, std::string("Error de Retribuci\xF3n"));
      found = true;
      break;
    }
    // Skips to the next entry: 4 fixed bytes, the title, the text-length byte and the text. A
    // 10-byte title and a 20-byte text move pos on by 35.
    pos += 4 + title_len + 1 + text_len;
  }
  EXPECT_TRUE(found);
}

TEST(QuilletMessages, EnglishDefaultsCoverEveryIdentifierWithTheSameSeverity) {
  const auto spanish = decodeById(quillet::DefaultErrors());
  const auto english = decodeById(fw::englishDefaultErrors());
  // Only the Spanish identifiers drive the loop. The size check after it makes the English set
  // equal to the Spanish one, not merely larger.
  for (const auto& [id, es] : spanish) {
    SCOPED_TRACE("message " + std::to_string(id));
    auto it = english.find(id);
    // A missing English identifier stops the test here, before its entry would be read.
    ASSERT_NE(it, english.end());
    EXPECT_EQ(it->second.severity, es.severity);
    EXPECT_FALSE(it->second.title.empty());
    EXPECT_FALSE(it->second.text.empty());
    // Both languages fill in the same values.
    EXPECT_EQ(placeholdersOf(it->second.text), placeholdersOf(es.text));
  }
  EXPECT_EQ(english.size(), spanish.size());
  EXPECT_EQ(spanish.size(), 53u);
  EXPECT_EQ(spanish.count(32), 0u);  // there is no message 32
}

// Shows nothing; remembers the last box and whether the program was told to end.
class LastBox final : public fw::MessagePresenter {
 public:
  // Records the box and answers with the default button it was given, so a Yes/No question
  // resolves to whatever default the error manager passes in.
  int show(std::string_view text, std::string_view caption, fw::MessageIcon, int buttons,
           int default_button) override {
    text_ = text;
    caption_ = caption;
    buttons_ = buttons;
    return default_button;
  }
  // Only notes the request. The test process keeps running, which lets one test raise several
  // fatal messages in turn.
  void endProgram(int) override { ended_ = true; }
  std::string text_, caption_;
  int buttons_ = 0;
  bool ended_ = false;
};

// An error manager with Quillet's messages, showing them in a LastBox.
struct SpanishErrors {
  // Shared with the error manager so the test can read what was shown last.
  std::shared_ptr<LastBox> box = std::make_shared<LastBox>();
  fw::ErrorClass errors{box};
  fw::ErrorStatusClass status;
  SpanishErrors() {
    errors.Init(status);
    // AddErrors must succeed. Its texts then take the place of the English ones with the same
    // identifiers, which the tests below check through the captions.
    EXPECT_TRUE(errors.AddErrors(quillet::DefaultErrors()));
  }
};

TEST(QuilletMessages, SpanishTextsReplaceTheEnglishOnesInTheErrorManager) {
  SpanishErrors spanish;
  auto& box = spanish.box;
  fw::ErrorClass& errors = spanish.errors;

  struct Case {
    int code;
    const char* text;
    int store_code;
    const char* store_text;
    const char* expected;  // UTF-8
  };
  // Two stored states for message 12. With a store code of 0, %ErrorText comes from the first code
  // and text ("File Not Found (2)"). With a nonzero store code it comes from the store text and
  // code ("Permission denied (13)").
  const Case cases[] = {
      {2, "File Not Found", 0, "", "Error: (File Not Found (2)) creando CABECERA."},
      {90, "File System Error", 13, "Permission denied",
       "Error: (Permission denied (13)) creando CABECERA."},
  };
  for (const Case& c : cases) {
    // Reset so that each case proves its own end request.
    box->ended_ = false;
    errors.SetErrors(c.code, c.text, c.store_code, c.store_text);
    // Message 12 is fatal, so the English closing sentence is appended to the text and endProgram
    // is called.
    errors.ThrowFile(12, "CABECERA");
    EXPECT_EQ(rt::cp1252ToUtf8(box->caption_), "Error en creación de Tabla");
    EXPECT_EQ(rt::cp1252ToUtf8(box->text_),
              std::string(c.expected) + "  Press OK to end this application");
    EXPECT_TRUE(box->ended_);
  }

  // The bar of message 9 becomes a line break.
  errors.Throw(9);
  EXPECT_EQ(rt::cp1252ToUtf8(box->text_),
            "Este registro fue modificado por otra estación. Los cambios serán mostrados "
            "ahora.\nError: (Permission denied (13)) ");
}

// Every message the framework raises in Quillet, as the user sees it: the Spanish caption and
// text with the values filled in, a Yes/No question or an OK notice, and for a fatal message the
// closing line and the end of the program.
TEST(QuilletMessages, RaisedMessagesShowTheirSpanishTexts) {
  SpanishErrors spanish;
  auto& box = spanish.box;
  fw::ErrorClass& errors = spanish.errors;
  // One shared state serves every case: file ITEMS.TPS, error 5 with no store code, and the
  // message "Por Fecha", so each placeholder has a known value.
  errors.SetFile("ITEMS.TPS");
  errors.SetErrors(5, "Access Denied", 0, "");
  errors.SetMessage("Por Fecha");

  // Appended only to the fatal messages, 12 and 26 here.
  constexpr const char* kEnd = "  Press OK to end this application";
  constexpr int kYesNo = fw::Button_Yes | fw::Button_No;
  struct Case {
    int id;
    int buttons;
    bool ends;
    const char* caption;  // UTF-8
    std::string text;     // UTF-8, as shown
  };
  const Case cases[] = {
      {1, fw::Button_OK, false, "Error de Retribución",
       "Error: (Access Denied (5)) al intentar acceder al registro de tabla ITEMS.TPS .  "
       "Regresando a "
       "ventana previa."},
      {4, fw::Button_OK, false, "Error en Agregar",
       "Un error fue experimentado durante la creación del registro. Error: Access Denied (5)."},
      {6, fw::Button_OK, false, "Error de Acceso",
       "El Archivo ITEMS.TPS no puede ser cerrado.  Error: Access Denied (5)."},
      {7, fw::Button_OK, false, "Registro no fue Actualizado",
       "El registro puede haber sido fue modificado por otra estación."},
      {10, kYesNo, false, "Cambios no seran Realizados!", "¿Desea Ud.cancelar?"},
      {11, kYesNo, false, "Confirmar Borrado",
       "¿ Está seguro que desea eliminar el registro seleccionado?"},
      {12, fw::Button_OK, true, "Error en creación de Tabla",
       std::string("Error: (Access Denied (5)) creando ITEMS.TPS.") + kEnd},
      {13, fw::Button_OK, false, "Registro no fue Borrado",
       "Un error (Access Denied (5)) fue experimentado al borrar del Archivo ITEMS.TPS ."},
      {15, fw::Button_OK, false, "Error Clave Duplicada",
       "Agregar este registro crea una clave duplicada para la clave: Por Fecha"},
      {24, fw::Button_OK, false, "Transacción Cancelada",
       "Error: (Access Denied (5)) al intentar enmarcar una transacción sobre tabla ITEMS.TPS."},
      {26, fw::Button_OK, true, "Error de Acceso",
       std::string("Archivo (ITEMS.TPS) no pudo ser abierto.  Error: Access Denied (5).") + kEnd},
      {28, fw::Button_OK, false, "Registro no fue Actualizado",
       "Un error (Access Denied (5)) fue experimentado al realizar cambioses to the ITEMS.TPS "
       "file."},
      {33, fw::Button_OK, false, "Error de Integridad Referencial (Borrado)",
       "Este registro esta siendo referenciado desde la tabla ITEMS.TPS. Este registro no puede "
       "ser "
       "eliminado mientras exista esta referencia."},
      {34, fw::Button_OK, false, "Error de Integridad Referencial (Actualización)",
       "Este registro esta siendo referenciado desde la tabla ITEMS.TPS. Los campo(s) linkeado(s) "
       "fueron "
       "configurados para que no permitan el cambio (RESTRICT en DCT) y serán vueltos a su valor "
       "original."},
      {35, kYesNo, false, "Error AutoNumeración",
       "Los intentos para numerar automaticamente han fallado. Error: Access Denied (5). ¿ "
       "Intentar "
       "nuevamente?"},
      {36, kYesNo, false, "Error en Borrar Registro",
       "Un error fue experimentado al borrar el registro. ¿Desea intentar borrar nuevamente?"},
      {37, kYesNo, false, "Error al Actualizar",
       "Un error se ha producido al grabar el registro. ¿Desea intentar grabarlo nuevamente?"},
      {38, kYesNo, false, "Guardar Registro", "¿ Desea guardar los cambios?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("message " + std::to_string(c.id));
    // Cleared before each Throw so that a fatal case cannot carry over into the next.
    box->ended_ = false;
    errors.Throw(static_cast<std::uint16_t>(c.id));
    EXPECT_EQ(rt::cp1252ToUtf8(box->caption_), c.caption);
    EXPECT_EQ(rt::cp1252ToUtf8(box->text_), c.text);
    // Questions must offer exactly Yes and No, while notices and fatal messages offer OK alone.
    EXPECT_EQ(box->buttons_, c.buttons);
    EXPECT_EQ(box->ended_, c.ends);
  }
}

}  // namespace
