// Where a window shows and what the user does to it as a whole: a window whose kept place lies
// off the screens is shown on them (and the runtime learns the new place), leaving the maximized
// or minimized state is reported, a click on a window's texts, panels or background reaches the
// runtime when the window asks for such clicks, and turning from one window to another is
// reported.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "ui/qt/control_area.h"
#include "ui/qt/qt_test_support.h"
#include "ui/qt/screen_fit.h"
#include "ui/qt/screen_resources.h"
#include "ui/qt/window_host.h"

namespace uiqt {
namespace {

using namespace uiqt::test;
using Calls = std::vector<std::string>;

TEST(FitOnScreens, KeepsWhatIsVisibleAndBringsTheRestOntoAScreen) {
  const QRect left(0, 0, 1920, 1040);  // available areas: a task bar below each
  const QRect right(1920, 0, 1280, 984);
  const QList<QRect> two{left, right};
  struct Case {
    const char* what;
    QRect wanted;
    QList<QRect> screens;
    QRect expected;
  };
  const Case cases[] = {
      {"wholly on the first screen", QRect(100, 100, 800, 600), two, QRect(100, 100, 800, 600)},
      {"wholly on the second screen", QRect(2000, 50, 800, 600), two, QRect(2000, 50, 800, 600)},
      {"on a monitor that was removed",
       QRect(2000, 50, 800, 600),
       {left},
       QRect(1120, 50, 800, 600)},
      {"far off every screen", QRect(-30000, -30000, 800, 600), two, QRect(0, 0, 800, 600)},
      {"below the screens", QRect(300, 5000, 800, 600), two, QRect(300, 440, 800, 600)},
      {"larger than the screen it is on",
       QRect(50, 50, 4000, 3000),
       {left},
       QRect(0, 0, 1920, 1040)},
      {"across two screens: onto the one it covers most", QRect(1700, 100, 800, 600), two,
       QRect(1920, 100, 800, 600)},
      {"partly above the top", QRect(100, -200, 800, 600), two, QRect(100, 0, 800, 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fitOnScreens(c.wanted, c.screens, left), c.expected);
  }
}

rt::WindowView frameView(rt::WindowId id, rt::Rect pos) {
  rt::WindowView v;
  v.id = id;
  v.title = "Marco";
  v.app_frame = true;
  v.max_box = true;
  v.pos = pos;
  return v;
}

class QtWindowPlacement : public ::testing::Test {
 protected:
  void SetUp() override { app(); }
  QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
  RecordingInput input;
  ScreenResources resources;
};

TEST_F(QtWindowPlacement, AWindowKeptOffTheScreensIsShownOnThemAndTheNewPlaceIsReported) {
  struct Case {
    const char* what;
    rt::Rect pos;
  };
  const Case cases[] = {
      {"far to the left and above", at(-20000, -20000, 300, 200)},
      {"beyond the right edge", at(30000, 40, 300, 200)},
      {"larger than the screen", at(10, 10, 5000, 4000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input.calls.clear();
    WindowHost host(frameView(7, c.pos), input, resources, nullptr);
    host.apply(frameView(7, c.pos));
    host.showFirst();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_TRUE(screenArea().intersects(host.frameGeometry()));
    EXPECT_TRUE(screenArea().contains(QRect(host.pos(), host.size())))
        << host.pos().x() << "," << host.pos().y() << " " << host.width() << "x" << host.height();
    // The runtime learns where the window is now, so the program keeps a visible place.
    ASSERT_TRUE(waitUntil([&] { return !input.only("moved").empty(); }));
  }
}

TEST_F(QtWindowPlacement, AWindowOnTheScreenStaysWhereItWasKept) {
  const rt::Rect kept = at(20, 16, 200, 120);
  WindowHost host(frameView(7, kept), input, resources, nullptr);
  host.apply(frameView(7, kept));
  const QPoint before = host.pos();
  host.showFirst();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_EQ(host.pos(), before);
  QTest::qWait(250);
  EXPECT_TRUE(input.only("moved").empty()) << "nothing to report: the model has the place";
}

TEST_F(QtWindowPlacement, AWindowWithoutAPositionIsCentredOnItsProgramsFrame) {
  rt::WindowView v = frameView(8, at(0, 0, 150, 90));
  v.app_frame = false;
  v.pos.has_pos = false;
  WindowHost host(v, input, resources, nullptr);
  host.apply(v);
  const QRect frame_area(100, 60, 600, 420);
  host.centreOn(frame_area);
  host.showFirst();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_LE((QRect(host.pos(), host.size()).center() - frame_area.center()).manhattanLength(), 2);
  // The runtime learns where it is.
  ASSERT_TRUE(waitUntil([&] { return !input.only("moved").empty(); }));
}

// A frame that the window manager places only after the window was centred on it: the window
// follows it to its new centre (and tells the model at once), unless the window was moved since.
TEST_F(QtWindowPlacement, AWindowCentredOnAFrameFollowsTheFrameToWhereItIsPlaced) {
  rt::WindowView v = frameView(8, at(0, 0, 150, 90));
  v.app_frame = false;
  v.pos.has_pos = false;
  WindowHost host(v, input, resources, nullptr);
  host.apply(v);
  host.centreOn(QRect(0, 0, 600, 420));  // the frame, before the window manager placed it
  host.showFirst();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  input.calls.clear();
  const QRect placed(180, 120, 600, 420);
  host.centreAgainOn(placed);
  EXPECT_LE((QRect(host.pos(), host.size()).center() - placed.center()).manhattanLength(), 2);
  ASSERT_FALSE(input.only("moved").empty()) << "the model learns the new place at once";
  // Moved by the person since: it stays where it was put.
  host.move(host.pos() + QPoint(30, 20));
  const QPoint by_person = host.pos();
  host.centreAgainOn(QRect(10, 10, 600, 420));
  EXPECT_EQ(host.pos(), by_person);
}

TEST_F(QtWindowPlacement, LeavingTheMaximizedOrMinimizedStateIsReported) {
  const rt::Rect kept = at(20, 16, 200, 120);
  WindowHost host(frameView(7, kept), input, resources, nullptr);
  host.apply(frameView(7, kept));
  host.showFirst();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  input.calls.clear();

  host.showMaximized();
  ASSERT_TRUE(waitUntil([&] { return !input.only("maximize").empty(); }));
  host.showNormal();
  ASSERT_TRUE(waitUntil([&] { return !input.only("restored").empty(); }));
  host.showMinimized();
  ASSERT_TRUE(waitUntil([&] { return !input.only("iconize").empty(); }));
  host.showNormal();
  ASSERT_TRUE(waitUntil([&] { return input.only("restored").size() == 2; }));
  EXPECT_EQ(input.only("maximize").size(), 1u);
  EXPECT_EQ(input.only("iconize").size(), 1u);
}

rt::WindowView aboutView(rt::WindowId id, std::vector<int> window_alerts) {
  rt::WindowView v;
  v.id = id;
  v.title = "";
  v.frame = rt::FrameKind::None;
  v.system_menu = false;
  v.pos = at(0, 0, 204, 112);
  v.pos.has_pos = false;
  v.controls.push_back(control(8, rt::CONTROL_Panel, at(0, 0, 204, 112)));
  v.controls.push_back(control(1, rt::CONTROL_String, at(11, 12, 185, 14), "Creando"));
  v.alert_keys = std::move(window_alerts);
  return v;
}

TEST_F(QtWindowPlacement, AClickOnATextPanelOrTheBackgroundReachesAWindowThatAsksForIt) {
  const rt::WindowView v = aboutView(9, {rt::MouseLeft, rt::MouseLeft2, rt::MouseRight});
  WindowHost host(v, input, resources, nullptr);
  host.apply(v);
  host.showFirst();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QWidget* text = host.controls()->widgetOf(1);
  QWidget* panel = host.controls()->widgetOf(8);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(panel, nullptr);
  input.calls.clear();

  QTest::mouseClick(text, Qt::LeftButton);
  QTest::mouseClick(text, Qt::RightButton);
  QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(3, panel->height() - 3));
  EXPECT_EQ(input.only("click"), (Calls{"click 9 1 1 0 0", "click 9 1 2 0 0", "click 9 8 1 0 0"}));
  QTest::mouseDClick(text, Qt::LeftButton);
  ASSERT_FALSE(input.only("click").empty());
  EXPECT_EQ(input.only("click").back(), "click 9 1 5 0 0");

  // A window without such alert keys hears nothing of clicks on its texts.
  RecordingInput quiet_input;
  const rt::WindowView q = aboutView(10, {});
  WindowHost quiet(q, quiet_input, resources, nullptr);
  quiet.apply(q);
  quiet.showFirst();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&quiet));
  QTest::mouseClick(quiet.controls()->widgetOf(1), Qt::LeftButton);
  EXPECT_TRUE(quiet_input.only("click").empty());
}

TEST_F(QtWindowPlacement, TurningFromOneWindowToAnotherIsReported) {
  const rt::Rect kept = at(20, 16, 200, 120);
  WindowHost frame(frameView(7, kept), input, resources, nullptr);
  frame.apply(frameView(7, kept));
  frame.showFirst();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  const rt::WindowView v = aboutView(9, {});
  WindowHost about(v, input, resources, nullptr);
  about.apply(v);
  about.showFirst();
  about.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
  input.calls.clear();

  frame.activateWindow();  // the user clicks the frame's title bar
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  ASSERT_TRUE(waitUntil([&] { return !input.only("activated").empty(); }));
  EXPECT_EQ(input.only("activated"), Calls{"activated 7"});
}

}  // namespace
}  // namespace uiqt
