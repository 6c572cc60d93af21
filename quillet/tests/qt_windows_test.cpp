// Quillet's windows under the Qt front end among each other, as a person meets them: the window
// that called a picker or a form gets the keys back when it closes (not another browse, not the
// disabled browse under the form), the status bar follows the window the person is in, and the
// windows show only the border buttons they declare, disabled buttons greyed.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "quillet/tests/qt_task_support.h"
#include "ui/qt/window_host.h"

namespace quillet_qt {
namespace {

class WindowsThroughQt : public QuilletThroughQt {
 protected:
  void SetUp() override {
    QuilletThroughQt::SetUp();
    addAll<quillet::ARTICULO>(quillet::ARTICULO_Def(),
                              {article(1, "Tornillo", "10.50"), article(2, "Tuerca", "0.10")});
  }
  // The title of the frame's active sub-window, as Qt has it.
  std::string activeChild() {
    uiqt::WindowHost* frame = p.window(kFrame);
    if (!frame || !frame->mdiArea()) return "(no frame)";
    QMdiSubWindow* sub = frame->mdiArea()->activeSubWindow();
    return sub ? sub->windowTitle().toStdString() : "(none)";
  }
};

TEST_F(WindowsThroughQt, TheCallersWindowGetsTheKeysBackWhenAPickerOrAFormCloses) {
  // A browse from the menu stays open beside the invoices.
  ASSERT_TRUE(open("Articulos", kArticles));
  const rt::WindowId menu_browse = p.windowId(kArticles);
  ASSERT_TRUE(open("Cabecera", kHeaders));
  EXPECT_EQ(p.statusBar(), "Recorriendo la tabla Cabecera");
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  ASSERT_TRUE(p.click(kInsertTitle, ac::INSERT));
  ASSERT_TRUE(p.waitFor([&] { return editor(kInsertTitle) && editor(kInsertTitle)->hasFocus(); },
                        "the quantity cell"));
  EXPECT_EQ(p.statusBar(), "");  // the cell editor has no status text of its own
  ASSERT_TRUE(enter("1"));

  // A missing code opens the picker over the form; it is closed without a choice.
  ASSERT_TRUE(enter("9"));
  ASSERT_TRUE(p.waitFor([&] { return p.windowId(kArticles) != menu_browse; }, "the picker"));
  EXPECT_EQ(activeChild(), kArticles);
  EXPECT_EQ(p.focusWindowTitle(), kArticles);
  ASSERT_TRUE(p.key(Qt::Key_Escape));  // Esc closes the picker (its "&Cerrar")
  ASSERT_TRUE(p.waitFor([&] { return p.focusWindowTitle() != kArticles; }, "the picker to close"));

  // The form is back, with the keys in its cell: Esc there discards the row.
  EXPECT_EQ(activeChild(), kInsertTitle);
  EXPECT_EQ(p.focusWindowTitle(), kInsertTitle) << p.dump();
  EXPECT_TRUE(editor(kInsertTitle) && editor(kInsertTitle)->hasFocus()) << p.dump();
  ASSERT_TRUE(p.key(Qt::Key_Escape));
  ASSERT_TRUE(p.waitFor([&] { return editorColumn(kInsertTitle) == 0; }, "the end of the row"));
  EXPECT_TRUE(storedLines(1).empty());
  EXPECT_EQ(p.statusBar(), "Browsing Records");  // the line list has the focus again

  // The form closes: the header browse that called it gets the keys, not the article browse.
  ASSERT_TRUE(p.click(kInsertTitle, ac::CANCEL));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  // The MDI area first activates the next child in its own order; the header browse takes the
  // front back as the runtime hands it the keys.
  EXPECT_TRUE(
      p.waitFor([&] { return activeChild() == kHeaders && p.focusWindowTitle() == kHeaders; },
                "the header browse in front with the keys"))
      << activeChild();
  EXPECT_EQ(p.statusBar(), "Recorriendo la tabla Cabecera");
  EXPECT_TRUE(storedHeaders().empty());

  // The header browse closes: its status text goes with it.
  ASSERT_TRUE(p.click(kHeaders, bc::CLOSE));
  ASSERT_TRUE(p.waitWindowGone(kHeaders));
  EXPECT_EQ(p.statusBar(), "");
  // The person turns to the article browse: its list's status text shows.
  ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 1, 1));
  EXPECT_EQ(p.statusBar(), "Recorriendo la tabla Articulos") << p.dump();
}

// A window blocked by the form it called stays behind it: a click on the header browse while its
// invoice form is open leaves the form in front with the keys and its status text, and the form's
// buttons work. Another thread's browse still comes forward when clicked.
TEST_F(WindowsThroughQt, AWindowBlockedByItsFormStaysBehindItWhenClicked) {
  ASSERT_TRUE(open("Articulos", kArticles));
  ASSERT_TRUE(open("Cabecera", kHeaders));
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  // Side by side, so that each window has a spot of its own to click.
  ASSERT_TRUE(p.chooseMenu({"&Ventana", "&Mosaico"}));
  ASSERT_TRUE(p.clickWindow(kInsertTitle));
  ASSERT_EQ(activeChild(), kInsertTitle);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    const std::string form_status = p.statusBar();
    const int form_focus = p.model(kInsertTitle)->focus;
    ASSERT_TRUE(p.clickWindow(kHeaders));
    EXPECT_EQ(activeChild(), kInsertTitle) << p.dump();
    EXPECT_EQ(p.focusWindowTitle(), kInsertTitle) << p.dump();
    EXPECT_EQ(p.statusBar(), form_status);
    EXPECT_EQ(p.model(kInsertTitle)->focus, form_focus);
    // The form takes its buttons' clicks: a new line's quantity cell gets the keys; Esc drops it.
    ASSERT_TRUE(p.click(kInsertTitle, ac::INSERT));
    ASSERT_TRUE(p.waitFor([&] { return editor(kInsertTitle) && editor(kInsertTitle)->hasFocus(); },
                          "the quantity cell"))
        << p.dump();
    ASSERT_TRUE(p.key(Qt::Key_Escape));
    ASSERT_TRUE(p.waitFor([&] { return editorColumn(kInsertTitle) == 0; }, "the end of the row"));
  }

  // The article browse belongs to another thread and takes input: it comes forward.
  ASSERT_TRUE(p.clickWindow(kArticles));
  EXPECT_EQ(activeChild(), kArticles) << p.dump();
  EXPECT_EQ(p.focusWindowTitle(), kArticles) << p.dump();
  ASSERT_TRUE(p.clickWindow(kInsertTitle));
  ASSERT_TRUE(p.click(kInsertTitle, ac::CANCEL));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  EXPECT_EQ(activeChild(), kHeaders);
}

TEST_F(WindowsThroughQt, WindowsShowOnlyTheBorderButtonsTheyDeclareAndDisabledButtonsGreyed) {
  ASSERT_TRUE(open("Cabecera", kHeaders));
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  for (const std::string& title : {kHeaders, kInsertTitle}) {
    SCOPED_TRACE(title);
    QMdiSubWindow* sub = p.window(title)->subWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    // Nor does its system menu offer to minimize it.
    ASSERT_NE(sub->systemMenu(), nullptr);
    for (QAction* a : sub->systemMenu()->actions())
      EXPECT_FALSE(a->isVisible() && a->isEnabled() && a->text().remove('&').startsWith("Min"))
          << a->text().toStdString();
  }
  // A disabled button is drawn greyed ("&Cambiar" of the empty header browse).
  QWidget* change = p.widget(kHeaders, bc::CHANGE_3);
  ASSERT_NE(change, nullptr);
  EXPECT_FALSE(change->isEnabled());
  EXPECT_NE(change->palette().color(QPalette::Disabled, QPalette::ButtonText),
            change->palette().color(QPalette::Active, QPalette::ButtonText));
  uiqt::WindowHost* frame = p.window(kFrame);
  EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
  ASSERT_TRUE(p.click(kInsertTitle, ac::CANCEL));
}

}  // namespace
}  // namespace quillet_qt
