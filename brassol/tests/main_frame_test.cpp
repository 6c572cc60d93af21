// Brassol as a whole program under the scripted front end: what start-up touches, the frame as the
// user sees it (title, frame, menus with numbers, status texts and standard actions, status bar),
// its placement kept in Brassol.INI between runs, the lists it opens (each a top-level window;
// "Producto 2" on the frame's own thread, holding the frame's menu until it closes) and the About
// window, which goes on a click anywhere, when the user turns to the frame, or by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "brassol/app/acerca.h"
#include "brassol/app/main_frame.h"
#include "brassol/app/startup.h"
#include "brassol/tests/scenario_support.h"
#include "runtime/codepage.h"
#include "runtime/ini_file.h"
#include "ui/scripted/program_driver.h"

namespace {

using namespace std::chrono_literals;
using scripted::Program;

using brassol_test::kAbout;
using brassol_test::kFrame;
using brassol_test::kMarcas;
using brassol_test::kProductos;
namespace f = brassol::appframe;

// Each test runs the whole Brassol program through scripted::Program. startIn builds it in a fresh
// temporary directory and waits until it is idle with the frame up. The test then acts through
// menus, clicks and window moves, and reads results back from window snapshots, the status bar,
// and Brassol.INI through iniValue and filesIn. Menu texts come back in cp1252, and utf8 converts
// them before they are compared with the UTF-8 literals here. A run ends either with Exit or the
// close box followed by end(), which must return 0, or by resetting the Program; tests that need
// the frame's commands first close the About window and wait in aboutGone.
std::string utf8(const std::string& cp1252) { return rt::cp1252ToUtf8(cp1252); }

// Looks at one level only, skips separators and compares after conversion, so the text must
// include its ampersand; the first match wins, and nullptr means no entry has that text.
const rt::MenuEntryView* findMenu(const std::vector<rt::MenuEntryView>& menus,
                                  const std::string& text) {
  for (const auto& m : menus)
    if (!m.separator && utf8(m.text) == text) return &m;
  return nullptr;
}

// Returns bare names sorted, so comparisons do not depend on the order the directory yields;
// subdirectories count as entries too.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Opens the file anew on each call, so it reads what the program last wrote; "<missing>" as the
// default tells an absent entry apart from any stored text.
std::string iniValue(const std::string& dir, const char* section, const char* entry) {
  return rt::IniFile(dir + "/Brassol.INI").get(section, entry, "<missing>");
}

// Replaces the whole file with the raw bytes of text; the temporary stream is flushed and closed
// at the end of the statement, before the program is started.
void writeIni(const std::string& dir, const std::string& text) {
  std::ofstream(dir + "/Brassol.INI") << text;
}

// Waits for the About window to be gone; the program is idle again afterwards.
bool aboutGone(Program& p, std::chrono::seconds limit = 20s) {
  // Polls every 20 ms and gives up with false once limit has passed; otherwise the result is
  // whatever waitIdle reports, so a true result means the frame can be driven at once.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (p.hasWindow(kAbout)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return static_cast<bool>(p.waitIdle());
}

// Starts Brassol in `dir`; the frame and the About window are open and the program idle.
testing::AssertionResult startIn(std::unique_ptr<Program>& p, const std::string& dir) {
  // A failed waitIdle is passed through unchanged, and a missing frame attaches the program's
  // dump; the About window is not checked here, so tests that rely on it assert it themselves.
  p = std::make_unique<Program>(brassol::BrassolProgram(), Program::Options{dir});
  if (auto r = p->waitIdle(); !r) return r;
  if (!p->hasWindow(kFrame)) return testing::AssertionFailure() << "no frame\n" << p->dump();
  return testing::AssertionSuccess();
}

// Nothing is moved, so the saved size is the frame's declared 505 by 318, and no position entries
// are checked because the system chose the place.
TEST(BrassolStartup, TouchesNoTableFileAndKeepsOnlyTheFramesPlacement) {
  scripted::TempDir dir;
  std::unique_ptr<Program> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  ASSERT_TRUE(p->hasWindow(kAbout)) << p->dump();
  // Checked while the program is still running, so it shows that start-up itself writes nothing;
  // the INI file only appears after Exit.
  EXPECT_TRUE(filesIn(dir.path()).empty()) << "nothing is created before a list opens";
  ASSERT_TRUE(p->chooseMenu(kFrame, {"&File", "E&xit"}));
  EXPECT_EQ(p->end(), 0);
  // No table file; the INI file with the frame's section and the manager's list of sections.
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"Brassol.INI"});
  // The section list names Main alone, so the frame's placement is the only section written.
  EXPECT_EQ(iniValue(dir.path(), "__Dont_Touch_Me__", "Sectors"), "Main");
  EXPECT_EQ(iniValue(dir.path(), "Main", "Maximize"), "No");
  EXPECT_EQ(iniValue(dir.path(), "Main", "Width"), "505");
  EXPECT_EQ(iniValue(dir.path(), "Main", "Height"), "318");
}

// For every entry, checks its command number, status text and standard action in the menu
// snapshot, then highlights it and checks that status bar field 1 shows the same text.
TEST(BrassolFrame, TitleFrameStatusBarMenusNumbersStatusTextsAndActions) {
  struct Case {
    const char* menu;
    int menu_feq;
    const char* entry;
    int feq;
    const char* status;
    rt::StdAction action;
  };
  using A = rt::StdAction;
  // Rows are looked up by text, so their order does not matter; "Producto 2" has an empty status
  // text, so highlighting it must leave field 1 empty.
  const Case cases[] = {
      {"&File", f::FILEMENU, "&Print Setup ...", f::PRINTSETUP, "Setup printer", A::PrintSetup},
      {"&File", f::FILEMENU, "E&xit", f::EXIT, "Exit this application", A::Close},
      {"&Edit", f::EDITMENU, "Cu&t", f::CUT, "Cut Selection To Clipboard", A::Cut},
      {"&Edit", f::EDITMENU, "&Copy", f::COPY, "Copy Selection To Clipboard", A::Copy},
      {"&Edit", f::EDITMENU, "&Paste", f::PASTE, "Paste From Clipboard", A::Paste},
      {"&Tablas", f::BROWSEMENU, "Productos", f::BROWSEPRODUCTOS, "Browse Productos", A::None},
      {"&Tablas", f::BROWSEMENU, "Marcas", f::BROWSEMARCAS, "Browse Marcas", A::None},
      {"&Tablas", f::BROWSEMENU, "Producto 2", f::TABLASPRODUCTO2, "", A::None},
      {"&Window", f::WINDOWMENU, "T&ile", f::TILE, "Arrange multiple opened windows", A::Tile},
      {"&Window", f::WINDOWMENU, "&Cascade", f::CASCADE, "Arrange multiple opened windows",
       A::Cascade},
      {"&Window", f::WINDOWMENU, "&Arrange Icons", f::ARRANGE,
       "Arrange the icons for minimized windows", A::Arrange},
      {"&Help", f::HELPMENU, "&Contents", f::HELPINDEX, "View the contents of the help file",
       A::HelpIndex},
      {"&Help", f::HELPMENU, "&Search for Help On...", f::HELPSEARCH,
       "Search for help on a subject", A::HelpSearch},
      {"&Help", f::HELPMENU, "&How to Use Help", f::HELPONHELP,
       "Provides general instructions on using help", A::HelpOnHelp},
  };
  scripted::TempDir dir;
  std::unique_ptr<Program> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  auto v = p->window(kFrame);
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(v->app_frame);
  EXPECT_FALSE(v->maximized);
  EXPECT_FALSE(v->iconized);
  EXPECT_TRUE(v->system_menu);
  EXPECT_TRUE(v->max_box);
  EXPECT_EQ(v->frame, rt::FrameKind::Resizable);
  EXPECT_EQ(v->pos.w, 505);
  EXPECT_EQ(v->pos.h, 318);
  // With no Brassol.INI in the fresh directory there is no saved position to apply.
  EXPECT_FALSE(v->pos.has_pos) << "the system places the frame the first time";
  EXPECT_EQ(v->font_name, "MS Sans Serif");
  EXPECT_EQ(v->font_size, 8);
  EXPECT_EQ(v->icon, "WAFRAME.ICO");
  // Four fields; the one at index 1 is the field that statusBar(1) reads for menu status texts
  // below.
  EXPECT_EQ(v->status_widths, (std::vector<int>{-1, 80, 120, 45}));
  EXPECT_TRUE(v->controls.empty());

  std::vector<std::string> menus;
  for (const auto& m : v->menu) menus.push_back(utf8(m.text));
  EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Edit", "&Tablas", "&Window", "&Help"}));
  for (const Case& c : cases) {
    // Names the entry in any failure message inside this iteration.
    SCOPED_TRACE(c.entry);
    const rt::MenuEntryView* menu = findMenu(v->menu, c.menu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->feq, c.menu_feq);
    const rt::MenuEntryView* e = findMenu(menu->children, c.entry);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->feq, c.feq);
    EXPECT_EQ(utf8(e->status_text), c.status);
    EXPECT_EQ(e->action, c.action);
    // The entry is highlighted by its command number, not by its text.
    ASSERT_TRUE(p->highlightMenu(kFrame, c.feq));
    EXPECT_EQ(p->statusBar(1), c.status);
  }
  // Separators: between the printer set-up and the exit, and before "Producto 2".
  const rt::MenuEntryView* file = findMenu(v->menu, "&File");
  // Print Setup, a separator, then Exit.
  ASSERT_EQ(file->children.size(), 3u);
  EXPECT_TRUE(file->children[1].separator);
  const rt::MenuEntryView* tablas = findMenu(v->menu, "&Tablas");
  // Productos, Marcas, a separator, then Producto 2.
  ASSERT_EQ(tablas->children.size(), 4u);
  EXPECT_TRUE(tablas->children[2].separator);
  // Number 0 is no entry, and highlighting it clears the status text again.
  ASSERT_TRUE(p->highlightMenu(kFrame, 0));
  EXPECT_EQ(p->statusBar(1), "");
  ASSERT_TRUE(p->closeWindow(kFrame));  // the close box ends the program too
  EXPECT_EQ(p->end(), 0);
}

// Each case gets a fresh directory. The moved rectangle is what is saved even when the frame is
// maximized or minimized at exit, so the normal placement survives those states.
TEST(BrassolFrame, ItsPlacementIsWrittenWhenItClosesAndReadBeforeItShowsNextTime) {
  struct Case {
    const char* what;
    bool maximize, minimize;
  };
  const Case cases[] = {
      {"normal", false, false},
      {"maximized", true, false},
      {"minimized", false, true},
      {"maximized, then minimized", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scripted::TempDir dir;
    std::unique_ptr<Program> p;
    ASSERT_TRUE(startIn(p, dir.path()));
    // 40, 30, 420, 260 are the x, y, width and height checked below.
    ASSERT_TRUE(p->moveWindow(kFrame, rt::Rect{40, 30, 420, 260, true, true}));
    if (c.maximize) {
      ASSERT_TRUE(p->maximize(kFrame));
    }
    if (c.minimize) {
      ASSERT_TRUE(p->iconize(kFrame));
    }
    ASSERT_TRUE(p->chooseMenu(kFrame, f::EXIT));
    EXPECT_EQ(p->end(), 0);
    // Destroys the finished program before reading the INI file, and frees p for the second run.
    p.reset();
    EXPECT_EQ(iniValue(dir.path(), "Main", "XPos"), "40");
    EXPECT_EQ(iniValue(dir.path(), "Main", "YPos"), "30");
    EXPECT_EQ(iniValue(dir.path(), "Main", "Width"), "420");
    EXPECT_EQ(iniValue(dir.path(), "Main", "Height"), "260");
    EXPECT_EQ(iniValue(dir.path(), "Main", "Maximize"), c.maximize ? "Yes" : "No");
    EXPECT_EQ(iniValue(dir.path(), "Main", "Minimize"), c.minimize ? "Yes" : "No");

    // The next run opens the frame with that placement from its first snapshot on.
    ASSERT_TRUE(startIn(p, dir.path()));
    auto v = p->window(kFrame);
    ASSERT_TRUE(v.has_value());
    EXPECT_TRUE(v->pos.has_pos);
    EXPECT_EQ(v->pos.x, 40);
    EXPECT_EQ(v->pos.y, 30);
    EXPECT_EQ(v->pos.w, 420);
    EXPECT_EQ(v->pos.h, 260);
    EXPECT_EQ(v->maximized, c.maximize);
    // Minimize=Yes is written in two cases, but on reading it is not applied.
    EXPECT_FALSE(v->iconized) << "a frame never opens minimized, where it could not be found";
    p.reset();
  }
}

// Only the state at closing counts: after maximize then restore, and iconize then restore, both
// flags are saved as No, while the moved position 12 is kept.
TEST(BrassolFrame, AStateTheFrameHasLeftIsNotKept) {
  scripted::TempDir dir;
  std::unique_ptr<Program> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  ASSERT_TRUE(p->moveWindow(kFrame, rt::Rect{12, 14, 400, 250, true, true}));
  ASSERT_TRUE(p->maximize(kFrame));
  ASSERT_TRUE(p->restore(kFrame));
  ASSERT_TRUE(p->iconize(kFrame));
  ASSERT_TRUE(p->restore(kFrame));
  ASSERT_TRUE(p->chooseMenu(kFrame, f::EXIT));
  EXPECT_EQ(p->end(), 0);
  EXPECT_EQ(iniValue(dir.path(), "Main", "Maximize"), "No");
  EXPECT_EQ(iniValue(dir.path(), "Main", "Minimize"), "No");
  EXPECT_EQ(iniValue(dir.path(), "Main", "XPos"), "12");
}

// Each text goes into a fresh directory: a non-numeric XPos, non-positive sizes, missing entries,
// and a broken header in a file of stray bytes. The first text has a valid Width and Height, yet
// the frame still opens at 505 by 318, so one bad entry discards the whole saved placement.
TEST(BrassolFrame, AGarbledSectionOpensTheFrameAtItsDeclaredSize) {
  const char* garbled[] = {
      "[Main]\nMaximize=No\nMinimize=No\nXPos=abc\nYPos=10\nWidth=300\nHeight=200\n",
      "[Main]\nXPos=10\nYPos=10\nWidth=-5\nHeight=0\n",
      "[Main]\nXPos=10\n",
      "\xFF\xFE garbage \x01\x02\n[Main\nXPos=\n",
  };
  for (const char* text : garbled) {
    SCOPED_TRACE(text);
    scripted::TempDir dir;
    writeIni(dir.path(), text);
    std::unique_ptr<Program> p;
    ASSERT_TRUE(startIn(p, dir.path()));
    auto v = p->window(kFrame);
    ASSERT_TRUE(v.has_value());
    // No position is applied in any case, not even a readable XPos.
    EXPECT_FALSE(v->pos.has_pos);
    EXPECT_EQ(v->pos.w, 505);
    EXPECT_EQ(v->pos.h, 318);
    EXPECT_FALSE(v->iconized);
    p.reset();
  }
}

// While Producto 2 holds the frame's menu, the frame takes no commands but can still be moved, and
// that move is what Exit saves later.
TEST(BrassolFrame, MovesWhileProducto2IsOpenAreKept) {
  scripted::TempDir dir;
  std::unique_ptr<Program> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  // Closing About first leaves the frame and the list as the only windows involved.
  ASSERT_TRUE(p->clickWindow(kAbout));
  ASSERT_TRUE(aboutGone(*p));
  ASSERT_TRUE(p->chooseMenu(kFrame, f::TABLASPRODUCTO2));
  ASSERT_FALSE(p->takesInput(kFrame));
  ASSERT_TRUE(p->moveWindow(kFrame, rt::Rect{70, 80, 450, 280, true, true}));
  ASSERT_TRUE(p->closeWindow(kProductos));
  ASSERT_TRUE(p->chooseMenu(kFrame, f::EXIT));
  EXPECT_EQ(p->end(), 0);
  EXPECT_EQ(iniValue(dir.path(), "Main", "XPos"), "70");
  EXPECT_EQ(iniValue(dir.path(), "Main", "Width"), "450");
}

TEST(BrassolFrame, ProductosAndMarcasOpenOnThreadsOfTheirOwnProducto2OnTheFramesThread) {
  scripted::TempDir dir;
  std::unique_ptr<Program> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  ASSERT_TRUE(p->clickWindow(kAbout));
  ASSERT_TRUE(aboutGone(*p));
  // The frame's thread id from its snapshot, compared with each list's below.
  const int frame_thread = p->window(kFrame)->thread;

  // "Productos" twice: two independent lists, each a top-level window on a thread of its own.
  ASSERT_TRUE(p->chooseMenu(kFrame, {"&Tablas", "Productos"}));
  ASSERT_TRUE(p->chooseMenu(kFrame, {"&Tablas", "Productos"}));
  ASSERT_TRUE(p->chooseMenu(kFrame, {"&Tablas", "Marcas"}));
  std::vector<int> threads;
  for (const auto& w : p->windows()) {
    // Only the frame is skipped; About is already gone, so the remaining windows are the three
    // lists.
    if (w.app_frame) continue;
    EXPECT_FALSE(w.mdi_child) << utf8(w.title);
    EXPECT_NE(w.thread, frame_thread) << utf8(w.title);
    threads.push_back(w.thread);
  }
  ASSERT_EQ(threads.size(), 3u) << p->dump();
  std::sort(threads.begin(), threads.end());
  // On the sorted ids, unique returns end only when no id repeats, so each list has its own
  // thread.
  EXPECT_EQ(std::unique(threads.begin(), threads.end()), threads.end()) << "one thread each";
  EXPECT_TRUE(p->takesInput(kFrame)) << "the frame goes on taking commands";
  // Each call closes one of the two Productos lists, since both answer to kProductos.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(p->closeWindow(kProductos));
  ASSERT_TRUE(p->closeWindow(kMarcas));

  // "Producto 2": on the frame's thread, a top-level window; the frame takes no menu command
  // until the list closes.
  ASSERT_TRUE(p->chooseMenu(kFrame, {"&Tablas", "Producto 2"}));
  auto list = p->window(kProductos);
  ASSERT_TRUE(list.has_value()) << p->dump();
  EXPECT_EQ(list->thread, frame_thread);
  EXPECT_FALSE(list->mdi_child);
  EXPECT_FALSE(p->takesInput(kFrame));
  // chooseMenu reports failure while the frame takes no input, and no Marcas list appears.
  EXPECT_FALSE(p->chooseMenu(kFrame, {"&Tablas", "Marcas"}));
  EXPECT_FALSE(p->hasWindow(kMarcas));
  ASSERT_TRUE(p->closeWindow(kProductos));
  EXPECT_TRUE(p->takesInput(kFrame));
  // Once the list is closed, the same command works again.
  ASSERT_TRUE(p->chooseMenu(kFrame, {"&Tablas", "Marcas"}));
  EXPECT_TRUE(p->hasWindow(kMarcas));
  p.reset();
}

// One fresh run per case. Number 0 means a click on the window itself through clickWindow; any
// other number means a click on that control. Left, right and double clicks all close the window.
TEST(BrassolAbout, ShowsItsTextsAndClosesOnAClickAnywhere) {
  struct Case {
    const char* what;
    int feq;  // 0 = the window's background
    int mouse;
  };
  namespace a = brassol::acerca;
  const Case cases[] = {
      {"left click on the title", a::STRING2, rt::MouseLeft},
      {"right click on the second title line", a::STRING2_2, rt::MouseRight},
      {"double click on a lower line", a::LINE3, rt::MouseLeft2},
      {"left click on the bar", a::BAR, rt::MouseLeft},
      {"left click on the background", 0, rt::MouseLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scripted::TempDir dir;
    std::unique_ptr<Program> p;
    ASSERT_TRUE(startIn(p, dir.path()));
    auto v = p->window(kAbout);
    ASSERT_TRUE(v.has_value()) << p->dump();
    EXPECT_FALSE(v->mdi_child);
    EXPECT_EQ(v->frame, rt::FrameKind::None);
    EXPECT_TRUE(v->gray);
    EXPECT_EQ(v->pos.w, 204);
    EXPECT_EQ(v->pos.h, 112);
    // About runs on a thread other than the frame's, which is why the frame stays usable while it
    // is open.
    EXPECT_NE(v->thread, p->window(kFrame)->thread);
    // Compared exactly, including the doubled and trailing spaces.
    EXPECT_EQ(p->text(kAbout, a::STRING2), "Creando  Quillet ");
    EXPECT_EQ(p->text(kAbout, a::STRING2_2), "Desde el Dicionario ");
    EXPECT_EQ(p->control(kAbout, a::STRING2)->font_size, 14);
    EXPECT_TRUE(p->control(kAbout, a::STRING2)->bold);
    EXPECT_EQ(p->control(kAbout, a::LINE1)->font_name, "Arial Narrow");
    if (c.feq == 0)
      ASSERT_TRUE(p->clickWindow(kAbout, c.mouse));
    else
      ASSERT_TRUE(p->click(kAbout, c.feq, c.mouse));
    // The 5 s limit is much shorter than the 30 s the timer test allows.
    ASSERT_TRUE(aboutGone(*p, 5s)) << p->dump();
    EXPECT_TRUE(p->hasWindow(kFrame));
    p.reset();
  }
}

TEST(BrassolAbout, ClosesWhenTheUserTurnsToTheFrame) {
  scripted::TempDir dir;
  std::unique_ptr<Program> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  ASSERT_TRUE(p->hasWindow(kAbout));
  // Highlighting one of the frame's menus counts as turning to the frame.
  ASSERT_TRUE(p->highlightMenu(kFrame, f::FILEMENU));  // the user opens the frame's menu
  ASSERT_TRUE(aboutGone(*p, 5s)) << p->dump();
  p.reset();
}

TEST(BrassolAbout, ClosesByItselfAfterItsTimer) {
  scripted::TempDir dir;
  std::unique_ptr<Program> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  ASSERT_TRUE(p->hasWindow(kAbout));
  // No input is given at all; up to 30 s are allowed for the timer to close the window, and the
  // frame must still be there afterwards.
  EXPECT_TRUE(aboutGone(*p, 30s)) << "the About window stayed open";
  EXPECT_TRUE(p->hasWindow(kFrame));
  p.reset();
}

}  // namespace
