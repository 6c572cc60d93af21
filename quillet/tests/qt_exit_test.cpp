// Ending Quillet through the Qt front end ("&Archivo", "&Salir") while an invoice is being edited,
// as a person does it: a new invoice with lines asks the cancel question and, answered "&Yes",
// leaves nothing behind; a row being edited in an invoice being changed is saved; the program
// ends.
#include "quillet/tests/qt_task_support.h"

namespace quillet_qt {
namespace {

class ExitThroughQt : public QuilletThroughQt {
 protected:
  void SetUp() override {
    QuilletThroughQt::SetUp();
    addAll<quillet::ARTICULO>(quillet::ARTICULO_Def(),
                              {article(1, "Tornillo", "10.50"), article(2, "Tuerca", "0.10")});
  }
  // Chooses "&Archivo", "&Salir"; every question on the way (a form's cancel question) is
  // answered "&Yes" in its message box and its caption kept in asked_. The program must then end.
  testing::AssertionResult exitProgram() {
    if (auto r = p.chooseMenu({"&Archivo", "&Salir"}); !r) return r;
    for (int i = 0; i < 3; ++i) {
      if (auto r = p.waitFor([&] { return p.ended() || p.openMessage(); }, "a question or the end");
          !r)
        return r;
      const auto box = p.openMessage();
      if (!box) break;
      asked_.push_back(box->caption);
      if (auto r = p.answer("&Yes"); !r) return r;
    }
    return p.waitEnd();
  }
  std::vector<std::string> asked_;
};

TEST_F(ExitThroughQt, ExitWithANewInvoiceOpenLeavesNoHeaderAndNoLines) {
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {[] {
                              quillet::CABECERA h{};
                              h.IDCABECERA = 1;
                              return h;
                            }()});
  ASSERT_TRUE(open("Cabecera", kHeaders));
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  // One line saved, a second one still being edited.
  ASSERT_TRUE(p.click(kInsertTitle, ac::INSERT));
  ASSERT_TRUE(p.waitFor([&] { return editor(kInsertTitle) && editor(kInsertTitle)->hasFocus(); },
                        "the quantity cell"));
  ASSERT_TRUE(enter("2"));
  ASSERT_TRUE(enter("1", Qt::Key_Down));
  ASSERT_TRUE(enter("2", Qt::Key_Backtab, Qt::ShiftModifier));
  ASSERT_EQ(editorColumn(kInsertTitle), 2) << p.dump();
  ASSERT_TRUE(p.type("3"));
  ASSERT_EQ(storedLines(2).size(), 2u)
      << "the line saved and the one being edited are in the table";

  ASSERT_TRUE(exitProgram()) << p.dump();
  EXPECT_EQ(asked_, std::vector<std::string>{"Cambios no seran Realizados!"});
  std::vector<std::uint16_t> headers;
  for (const auto& h : storedHeaders()) headers.push_back(h.IDCABECERA);
  EXPECT_EQ(headers, std::vector<std::uint16_t>{1});
  EXPECT_TRUE(storedLines(2).empty());
}

TEST_F(ExitThroughQt, ExitWhileARowOfAChangedInvoiceIsEditedSavesTheRowAndEnds) {
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {[] {
                              quillet::CABECERA h{};
                              h.IDCABECERA = 1;
                              return h;
                            }()});
  ASSERT_TRUE(open("Cabecera", kHeaders));
  ASSERT_TRUE(p.click(kHeaders, bc::CHANGE_3));
  ASSERT_TRUE(p.waitWindow(kChangeTitle));
  ASSERT_TRUE(p.click(kChangeTitle, ac::INSERT));
  ASSERT_TRUE(p.waitFor([&] { return editor(kChangeTitle) && editor(kChangeTitle)->hasFocus(); },
                        "the quantity cell"));
  ASSERT_TRUE(enter("2"));
  ASSERT_TRUE(enter("1", Qt::Key_Down));
  ASSERT_TRUE(p.key(Qt::Key_Escape));
  ASSERT_EQ(storedLines(1), (std::vector<Line>{{1, "2.00", "1", "Tornillo", "10.50", "21.00"}}));

  // The line's quantity typed over (3.00 over 2.00), and the program ended with the row open.
  ASSERT_TRUE(p.clickCell(kChangeTitle, ac::LIST, 1, 2, /*double_click=*/true));
  ASSERT_TRUE(
      p.waitFor([&] { return editorColumn(kChangeTitle) == 2 && editor(kChangeTitle)->hasFocus(); },
                "the quantity cell"));
  ASSERT_TRUE(p.type("3"));
  ASSERT_TRUE(exitProgram()) << p.dump();
  const auto lines = storedLines(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].qty, "3.00");
  // The lines' sum differs from the stored total: the changed form asks before it goes; the row
  // was saved before the question and stays.
  EXPECT_EQ(asked_, std::vector<std::string>{"Cambios no seran Realizados!"});
  ASSERT_EQ(storedHeaders().size(), 1u);
}

}  // namespace
}  // namespace quillet_qt
