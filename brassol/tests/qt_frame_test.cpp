// Brassol's frame and About window through the Qt front end, with a person's real mouse input and
// window handling: the About window goes on a click on its texts or panels and when the person
// turns to the frame; the frame comes back where the person left it (moved, resized, maximized),
// on the visible screen when Brassol.INI holds a place off every screen; and "Producto 2" holds
// the frame's menu until it closes, while the frame can still be moved.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "brassol/app/acerca.h"
#include "brassol/app/startup.h"
#include "brassol/tests/scenario_support.h"
#include "runtime/ini_file.h"
#include "ui/qt/control_area.h"
#include "ui/qt/qt_program_driver.h"
#include "ui/qt/window_host.h"
#include "ui/scripted/program_driver.h"

namespace {

using namespace std::chrono_literals;
using uiqt::test::QtProgram;

using brassol_test::kAbout;
using brassol_test::kFrame;
using brassol_test::kMarcas;
using brassol_test::kProductos;
namespace a = brassol::acerca;

std::string iniValue(const std::string& dir, const char* entry) {
  return rt::IniFile(dir + "/Brassol.INI").get("Main", entry, "<missing>");
}

testing::AssertionResult startIn(std::unique_ptr<QtProgram>& p, const std::string& dir) {
  p = std::make_unique<QtProgram>(brassol::BrassolProgram(), QtProgram::Options{dir});
  if (auto r = p->started(); !r) return r;
  return p->waitWindow(kFrame);
}

// Ends the program through "File > Exit", which writes the frame's placement.
testing::AssertionResult exitProgram(QtProgram& p) {
  if (auto r = p.chooseMenu({"&File", "E&xit"}); !r) return r;
  return p.waitEnd();
}

TEST(BrassolThroughQt, TheAboutWindowGoesOnARealClickOnItsTextsAndPanels) {
  struct Case {
    const char* what;
    int feq;
    Qt::MouseButton button;
    bool double_click;
  };
  const Case cases[] = {
      {"left click on the first title line", a::STRING2, Qt::LeftButton, false},
      {"right click on a lower line", a::LINE2, Qt::RightButton, false},
      {"double click on the second title line", a::STRING2_2, Qt::LeftButton, true},
      {"left click on the bar under the titles", a::BAR, Qt::LeftButton, false},
      {"left click on the panel framing the texts", a::TEXT_FRAME, Qt::LeftButton, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scripted::TempDir dir;
    std::unique_ptr<QtProgram> p;
    ASSERT_TRUE(startIn(p, dir.path()));
    ASSERT_TRUE(p->waitWindow(kAbout));
    uiqt::WindowHost* about = p->window(kAbout);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
    QWidget* target = p->widget(kAbout, c.feq);
    ASSERT_NE(target, nullptr) << p->dump();
    // A point of the control that no other control covers: the panels' lower left corner,
    // the texts' first letters.
    const QPoint at =
        c.feq == a::TEXT_FRAME ? QPoint(3, target->height() - 3) : QPoint(4, target->height() / 2);
    if (c.double_click)
      QTest::mouseDClick(target, c.button, {}, at);
    else
      QTest::mouseClick(target, c.button, {}, at);
    ASSERT_TRUE(p->waitWindowGone(kAbout)) << p->dump();
    EXPECT_TRUE(p->hasWindow(kFrame));
    EXPECT_TRUE(exitProgram(*p));
  }
}

TEST(BrassolThroughQt, TheAboutWindowGoesWhenThePersonTurnsToTheFrame) {
  scripted::TempDir dir;
  std::unique_ptr<QtProgram> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  ASSERT_TRUE(p->waitWindow(kAbout));
  ASSERT_TRUE(p->waitFor(
      [&] { return QGuiApplication::focusWindow() == p->window(kAbout)->windowHandle(); },
      "the About window in front"));
  uiqt::WindowHost* frame = p->window(kFrame);
  // The About window shows over the middle of the frame.
  EXPECT_TRUE(frame->frameGeometry().contains(p->window(kAbout)->frameGeometry().center()));
  frame->activateWindow();  // the window system's answer to a click on the frame's title bar
  ASSERT_TRUE(p->waitWindowGone(kAbout)) << p->dump();
  EXPECT_TRUE(exitProgram(*p));
}

// On the very first start (no Brassol.INI) the window system places the frame as it shows, and the
// About window opens in the middle of the frame, wherever the frame landed: also when the window
// manager places the frame only after the frame has told the program a place of its own (a busy
// desktop), as long as the frame has just been shown.
TEST(BrassolThroughQt, OnAFirstStartTheAboutWindowIsCentredOnTheFrame) {
  scripted::TempDir dir;
  std::unique_ptr<QtProgram> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  ASSERT_TRUE(p->waitWindow(kAbout));
  uiqt::WindowHost* frame = p->window(kFrame);
  uiqt::WindowHost* about = p->window(kAbout);
  const auto centred = [&] {
    return (about->frameGeometry().center() - frame->frameGeometry().center())
               .manhattanLength() <= 4;
  };
  EXPECT_TRUE(p->waitFor(centred, "the About window in the middle of the frame"));
  // The frame's own place has reached the program (its report waits 100 ms for the window to
  // settle); then the window manager places the frame, late.
  QTest::qWait(150);
  if (!frame->shownWithin(std::chrono::milliseconds(1500)))
    GTEST_SKIP() << "the program started too slowly here to place its frame late in time";
  frame->move(frame->pos() + QPoint(60, 40));
  EXPECT_TRUE(p->waitFor(centred, "the About window in the middle of the frame placed late"));
  EXPECT_TRUE(exitProgram(*p));
}

// A frame closed while minimized opens at its place next time, visible (and maximized when it was
// maximized before it was minimized): on a desktop without a taskbar it could not be found.
TEST(BrassolThroughQt, AFrameClosedMinimizedOpensVisible) {
  for (const char* maximized : {"No", "Yes"}) {
    SCOPED_TRACE(std::string("Maximize=") + maximized);
    scripted::TempDir dir;
    std::ofstream(dir.path() + "/Brassol.INI")
        << "[Main]\nMaximize=" << maximized
        << "\nMinimize=Yes\nXPos=40\nYPos=30\nWidth=420\nHeight=260\n";
    std::unique_ptr<QtProgram> p;
    ASSERT_TRUE(startIn(p, dir.path()));
    uiqt::WindowHost* frame = p->window(kFrame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(frame->isMaximized(), std::string(maximized) == "Yes");
    EXPECT_TRUE(exitProgram(*p));
  }
}

TEST(BrassolThroughQt, TheFrameComesBackWhereThePersonLeftIt) {
  scripted::TempDir dir;
  std::unique_ptr<QtProgram> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  uiqt::WindowHost* frame = p->window(kFrame);
  const QPoint place(60, 45);
  const QSize size(500, 350);  // well inside the offscreen screen (800 x 600)
  frame->move(place);
  frame->resize(size);
  const auto before = p->model(kFrame)->pos;
  ASSERT_TRUE(p->waitFor(
      [&] {
        const auto v = p->model(kFrame);
        return v && v->pos.has_pos && v->pos.x != before.x;
      },
      "the move to reach the model"));
  ASSERT_TRUE(p->waitFor([&] { return p->model(kFrame)->pos.w != before.w; },
                         "the resize to reach the model"));
  const auto moved = p->model(kFrame)->pos;
  ASSERT_TRUE(exitProgram(*p));
  p.reset();
  EXPECT_EQ(iniValue(dir.path(), "XPos"), std::to_string(moved.x));
  EXPECT_EQ(iniValue(dir.path(), "Width"), std::to_string(moved.w));
  EXPECT_EQ(iniValue(dir.path(), "Maximize"), "No");

  ASSERT_TRUE(startIn(p, dir.path()));
  frame = p->window(kFrame);
  EXPECT_NEAR(frame->pos().x(), place.x(), 3);
  EXPECT_NEAR(frame->pos().y(), place.y(), 3);
  EXPECT_NEAR(frame->width(), size.width(), 3);
  EXPECT_NEAR(frame->height(), size.height(), 3);
  EXPECT_FALSE(frame->isMaximized());

  // Maximized when closed: maximized when it comes back, with its normal place kept for later.
  frame->showMaximized();
  ASSERT_TRUE(
      p->waitFor([&] { return p->model(kFrame)->maximized; }, "the maximize to reach the model"));
  ASSERT_TRUE(exitProgram(*p));
  p.reset();
  EXPECT_EQ(iniValue(dir.path(), "Maximize"), "Yes");
  EXPECT_EQ(iniValue(dir.path(), "XPos"), std::to_string(moved.x));
  ASSERT_TRUE(startIn(p, dir.path()));
  frame = p->window(kFrame);
  ASSERT_TRUE(p->waitFor([&] { return frame->isMaximized(); }, "the frame maximized"));

  // Restored by the person before closing: the file no longer says maximized.
  frame->showNormal();
  ASSERT_TRUE(
      p->waitFor([&] { return !p->model(kFrame)->maximized; }, "the restore to reach the model"));
  ASSERT_TRUE(exitProgram(*p));
  EXPECT_EQ(iniValue(dir.path(), "Maximize"), "No");
}

TEST(BrassolThroughQt, AFramePlaceOffEveryScreenOpensOnTheScreen) {
  struct Case {
    const char* what;
    const char* xpos;
    const char* ypos;
  };
  const Case cases[] = {
      {"left of and above every screen", "-30000", "-30000"},
      {"right of every screen (a monitor since removed)", "40000", "100"},
      {"below every screen", "10", "25000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scripted::TempDir dir;
    std::ofstream(dir.path() + "/Brassol.INI")
        << "[Main]\nMaximize=No\nMinimize=No\nXPos=" << c.xpos << "\nYPos=" << c.ypos
        << "\nWidth=300\nHeight=200\n";
    std::unique_ptr<QtProgram> p;
    ASSERT_TRUE(startIn(p, dir.path()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    uiqt::WindowHost* frame = p->window(kFrame);
    EXPECT_TRUE(screen.contains(QRect(frame->pos(), frame->size())))
        << frame->pos().x() << "," << frame->pos().y() << " " << frame->width() << "x"
        << frame->height();
    // The model learns the visible place, and so does the file when the program ends.
    ASSERT_TRUE(p->waitFor(
        [&] {
          return p->model(kFrame)->pos.x != std::stoi(c.xpos) ||
                 p->model(kFrame)->pos.y != std::stoi(c.ypos);
        },
        "the visible place to reach the model"));
    EXPECT_EQ(p->model(kFrame)->pos.w, 300) << "the kept size fits, so it stays";
    ASSERT_TRUE(exitProgram(*p));
    const int x = std::stoi(iniValue(dir.path(), "XPos"));
    const int y = std::stoi(iniValue(dir.path(), "YPos"));
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LT(x, 2000);
    EXPECT_LT(y, 2000);
  }
}

TEST(BrassolThroughQt, Producto2HoldsTheFramesMenuUntilItClosesAndTheFrameCanStillMove) {
  scripted::TempDir dir;
  std::unique_ptr<QtProgram> p;
  ASSERT_TRUE(startIn(p, dir.path()));
  ASSERT_TRUE(p->chooseMenu({"&Tablas", "Producto 2"}));
  ASSERT_TRUE(p->waitWindow(kProductos));
  uiqt::WindowHost* frame = p->window(kFrame);
  uiqt::WindowHost* list = p->window(kProductos);
  EXPECT_FALSE(list->isFrame());
  EXPECT_EQ(list->subWindow(), nullptr) << "a top-level window, not inside the frame";
  EXPECT_FALSE(frame->menuWidget()->isEnabled());
  EXPECT_FALSE(p->chooseMenu({"&Tablas", "Marcas"}));
  EXPECT_FALSE(p->hasWindow(kMarcas));

  // A click on the frame, which "Producto 2" blocks, leaves "Producto 2" in front with the keys:
  // the program never looks dead behind its own frame.
  ASSERT_TRUE(p->clickWindow(kFrame));
  EXPECT_TRUE(p->waitFor([&] { return QGuiApplication::focusWindow() == list->windowHandle(); },
                         "\"Producto 2\" in front again"));

  // The person moves the frame meanwhile: the place is kept.
  const auto before = p->model(kFrame)->pos;
  frame->move(frame->pos() + QPoint(35, 25));
  ASSERT_TRUE(p->waitFor([&] { return p->model(kFrame)->pos.x != before.x; },
                         "the move to reach the model"));
  const int moved_x = p->model(kFrame)->pos.x;

  ASSERT_TRUE(p->closeWindow(kProductos));
  ASSERT_TRUE(p->waitWindowGone(kProductos));
  EXPECT_TRUE(frame->menuWidget()->isEnabled());
  ASSERT_TRUE(p->chooseMenu({"&Tablas", "Marcas"}));
  ASSERT_TRUE(p->waitWindow(kMarcas));
  ASSERT_TRUE(p->closeWindow(kMarcas));
  ASSERT_TRUE(exitProgram(*p));
  EXPECT_EQ(iniValue(dir.path(), "XPos"), std::to_string(moved_x));
}

}  // namespace
