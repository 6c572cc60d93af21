// Message boxes: the runtime's English captions, icons, default and Esc buttons, the answer sent
// back for the box, and modality that blocks only the asking thread's window.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <thread>

#include "ui/qt/control_area.h"
#include "ui/qt/message_box.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_test_support.h"
#include "ui/qt/window_host.h"

namespace uiqt {
namespace {

using namespace uiqt::test;

// Sorted, so that the comparison does not depend on the order in which Qt lays out the buttons.
QStringList captions(const QMessageBox& box) {
  QStringList out;
  for (QAbstractButton* b : box.buttons()) out << b->text();
  out.sort();
  return out;
}

// Each case gives a button mask and a default, then the expected sorted captions, default caption
// and Escape caption; an empty caption means the box has no such button.
TEST(QtMessageBoxes, ButtonsCaptionsDefaultsAndEscape) {
  // The application has to exist before any widget is built.
  app();
  struct Case {
    int buttons, default_button;
    QStringList captions;  // sorted
    QString default_caption, escape_caption;
  };
  // Read together, the cases give the bits: 1 OK, 2 Yes, 4 No, 64 Cancel, 8+16+32
  // Abort/Retry/Ignore with 16 Retry, and 128 Help. For example, 2+4+64 with default 2 gives Yes
  // as default and Cancel for Esc, while Abort/Retry/Ignore has no Escape button at all.
  const Case cases[] = {
      {1, 0, {"OK"}, "OK", "OK"},
      {0, 0, {"OK"}, "OK", "OK"},  // no button asked for: OK
      {2 + 4, 4, {"&No", "&Yes"}, "&No", "&No"},
      {2 + 4 + 64, 2, {"&No", "&Yes", "Cancel"}, "&Yes", "Cancel"},
      {1 + 64, 1, {"Cancel", "OK"}, "OK", "Cancel"},
      {8 + 16 + 32, 16, {"&Abort", "&Ignore", "&Retry"}, "&Retry", ""},
      {1 + 128, 0, {"&Help", "OK"}, "OK", "OK"},
      {2 + 4, 64, {"&No", "&Yes"}, "&Yes", "&No"},  // a default the box lacks: the first
  };
  for (const auto& c : cases) {
    // Failures are labelled with the mask of the case.
    SCOPED_TRACE(c.buttons);
    rt::MessageBoxView v;
    // The caption is given in the runtime's one-byte text, and the check below expects it
    // converted to "Atención" in the title.
    v.caption = "Atenci\xF3n";
    v.text = "Debe informar\nuna cantidad";
    v.buttons = c.buttons;
    v.default_button = c.default_button;
    // No owner window, so the box has no parent.
    const auto box = createMessageBox(v, nullptr);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Atención"));
    EXPECT_EQ(box->text(), "Debe informar\nuna cantidad");
    EXPECT_EQ(captions(*box), c.captions);
    // A missing default or Escape button compares as an empty string.
    EXPECT_EQ(box->defaultButton() ? box->defaultButton()->text() : QString(), c.default_caption);
    EXPECT_EQ(box->escapeButton() ? box->escapeButton()->text() : QString(), c.escape_caption);
    // Each button's answer must be one of the bits asked for; with mask 0 the OK added by the box
    // must answer 1.
    for (QAbstractButton* b : box->buttons()) {
      EXPECT_TRUE(answerOf(b) & c.buttons || (c.buttons == 0 && answerOf(b) == 1));
    }
  }
}

TEST(QtMessageBoxes, IconsByName) {
  const std::pair<std::string, QMessageBox::Icon> cases[] = {
      {"Exclamation", QMessageBox::Warning},    {"Question", QMessageBox::Question},
      {"Hand", QMessageBox::Critical},          {"Asterisk", QMessageBox::Information},
      {"ICON:Question", QMessageBox::Question}, {"", QMessageBox::NoIcon},
      {"Unknown", QMessageBox::NoIcon},
  };
  // Besides the plain names, an "ICON:" prefix is accepted, and an empty or unknown name gives no
  // icon.
  for (const auto& [name, icon] : cases) EXPECT_EQ(messageIcon(name), icon) << name;
}

// A real QtFrontEnd whose view source reads the views map and whose answers land in input.
class QtMessageBoxFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override { app(); }

  WindowHost* open(const rt::WindowView& v) {
    // The view is stored first because the front end fetches it through the view source when it
    // opens the window.
    views[v.id] = v;
    front_end.windowOpened(v.id);
    // The host is built on the GUI thread after the call, so this polls until it exists.
    EXPECT_TRUE(waitUntil([&] { return front_end.host(v.id) != nullptr; }));
    return front_end.host(v.id);
  }

  // Asks from a program thread, as rt::message does.
  QMessageBox* ask(std::uint64_t id, rt::WindowId owner, int buttons, int default_button) {
    rt::MessageBoxView box;
    box.id = id;
    box.owner = owner;
    box.caption = "Pregunta";
    box.text = "Borrar?";
    box.icon = "Question";
    box.buttons = buttons;
    box.default_button = default_button;
    // The call is made from another thread and joined; the box may not exist yet when the thread
    // returns, so the poll below waits for the GUI thread to build it.
    std::thread program([&] { front_end.messageBoxOpened(box); });
    program.join();
    EXPECT_TRUE(waitUntil([&] { return front_end.openMessageBox(id) != nullptr; }));
    return front_end.openMessageBox(id);
  }

  // A window of 120x60 with has_pos cleared, holding one entry control with feq 1.
  static rt::WindowView window(rt::WindowId id, bool mdi_child) {
    rt::WindowView v;
    v.id = id;
    v.mdi_child = mdi_child;
    v.title = "Ventana " + std::to_string(id);
    v.pos = at(0, 0, 120, 60);
    v.pos.has_pos = false;
    v.controls.push_back(control(1, rt::CONTROL_Entry, at(4, 4, 60, 10), "abc"));
    return v;
  }

  // The models served to the front end; an id with no entry yields nullopt, as for a closed
  // window.
  std::map<rt::WindowId, rt::WindowView> views;
  // Records what the front end sends back, read with input.only("answer") or input.only("popup").
  RecordingInput input;
  // Declared after views and input, so both exist when the lambda and the reference are taken.
  QtFrontEnd front_end{[this](rt::WindowId id) -> std::optional<rt::WindowView> {
                         auto it = views.find(id);
                         if (it == views.end()) return std::nullopt;
                         return it->second;
                       },
                       input};
};

TEST_F(QtMessageBoxFrontEnd, TheAnswerGoesBackForThatBox) {
  WindowHost* owner = open(window(3, false));
  // Yes/No/Cancel with No as default, owned by window 3.
  QMessageBox* box = ask(41, 3, 2 + 4 + 64, 4);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  // The box is parented to the owner's host, and window modality then blocks only that window.
  EXPECT_EQ(box->parentWidget(), owner);
  // A dialog as the desktop shows one: its type, a close box, no minimize or maximize box, and a
  // fixed size.
  // (a window-modal box is a sheet, Qt's dialog attached to its window: a dialog to the desktop)
  EXPECT_TRUE(box->windowType() == Qt::Dialog || box->windowType() == Qt::Sheet)
      << box->windowType();
  EXPECT_FALSE(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(box->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(waitUntil([&] { return box->isVisible(); }));
  EXPECT_EQ(box->minimumSize(), box->maximumSize());
  for (QAbstractButton* b : box->buttons()) {
    // Clicks the button captioned "&Yes".
    if (b->text() == "&Yes") QTest::mouseClick(b, Qt::LeftButton);
  }
  // The answer carries the box id, then the pressed button's value: 2 for Yes.
  EXPECT_EQ(input.only("answer"), std::vector<std::string>{"answer 41 2"});
  // An answered box leaves the table of open boxes.
  EXPECT_TRUE(waitUntil([&] { return front_end.openMessageBox(41) == nullptr; }));

  box = ask(42, 3, 2 + 4, 2);
  ASSERT_NE(box, nullptr);
  // On a Yes/No box Esc goes to No, so the answer is 4.
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(input.only("answer").back(), "answer 42 4");
}

// A frame of 400x300 with two MDI children; a box from child 2 must disable only that child's
// controls.
TEST_F(QtMessageBoxFrontEnd, ABoxOfAnMdiChildLeavesTheOtherWindowsUsable) {
  rt::WindowView frame;
  frame.id = 1;
  frame.app_frame = true;
  frame.pos = at(0, 0, 400, 300);
  frame.pos.has_pos = false;
  open(frame);
  WindowHost* asking = open(window(2, true));
  WindowHost* other = open(window(4, true));
  ASSERT_NE(asking->subWindow(), nullptr);

  QMessageBox* box = ask(7, 2, 1, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->windowModality(), Qt::ApplicationModal);
  // Window modality would reach the frame, which holds both children.
  EXPECT_NE(box->windowModality(), Qt::WindowModal) << "would block the whole frame";
  // The asking child is blocked by disabling its controls, while the other child keeps working.
  EXPECT_FALSE(asking->controls()->isEnabled());
  EXPECT_TRUE(other->controls()->isEnabled());

  // A box whose window goes away unanswered still answers, so the asking thread goes on.
  front_end.windowClosed(2);
  // The first button of an OK box answers 1 even though its window has already been closed.
  QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
  EXPECT_EQ(input.only("answer"), std::vector<std::string>{"answer 7 1"});
  // The host of window 2 must be gone once the box has been answered.
  EXPECT_TRUE(waitUntil([&] { return front_end.host(2) == nullptr; }));
}

TEST_F(QtMessageBoxFrontEnd, ABoxClosedWithoutAButtonAnswersWithAButtonItHas) {
  open(window(6, false));
  struct Case {
    std::uint64_t id;
    int buttons, default_button;
    std::string answer;
  };
  // Traces: Cancel present → 64; Yes/No → No, 4; Abort/Retry/Ignore has no Esc button, so the
  // default Retry, 16; with default 0 the first button, Abort, 8.
  const Case cases[] = {
      {21, 2 + 4 + 64, 2, "answer 21 64"},    // Cancel
      {22, 2 + 4, 2, "answer 22 4"},          // No
      {23, 8 + 16 + 32, 16, "answer 23 16"},  // no Esc button: the default one
      {24, 8 + 16 + 32, 0, "answer 24 8"},    // the default is then the first
  };
  for (const auto& c : cases) {
    QMessageBox* box = ask(c.id, 6, c.buttons, c.default_button);
    ASSERT_NE(box, nullptr);
    // done(0) matches no button, so the front end picks the answer on its own.
    box->done(0);  // closed by the window system, no button pressed
    EXPECT_EQ(input.only("answer").back(), c.answer);
  }
}

// Destroying the front end must answer every open box, so no asking thread is left waiting.
TEST(QtMessageBoxEnd, BoxesStillOpenWhenTheFrontEndGoesAreAnswered) {
  app();
  RecordingInput input;
  {
    // No window has a model here, so the boxes have no owner.
    QtFrontEnd front_end([](rt::WindowId) { return std::optional<rt::WindowView>(); }, input);
    for (std::uint64_t id : {1, 2, 3}) {
      rt::MessageBoxView box;
      box.id = id;
      // Yes/No boxes, so each answers with its Escape button, No (4), in the order the boxes were
      // opened.
      box.buttons = 2 + 4;
      front_end.messageBoxOpened(box);
    }
    // Only box 3 is waited for, since the boxes are created in the order they were asked for.
    ASSERT_TRUE(waitUntil([&] { return front_end.openMessageBox(3) != nullptr; }));
  }
  EXPECT_EQ(input.only("answer"),
            (std::vector<std::string>{"answer 1 4", "answer 2 4", "answer 3 4"}));
}

TEST_F(QtMessageBoxFrontEnd, ABoxDestroyedWithItsWindowAnswersWithItsEscapeButton) {
  open(window(5, false));
  // OK/Cancel, so destroying its window answers Cancel, 64.
  QMessageBox* box = ask(9, 5, 1 + 64, 1);
  ASSERT_NE(box, nullptr);
  front_end.windowClosed(5);
  // The answer may come only after the window's teardown has run, hence the wait.
  ASSERT_TRUE(waitUntil([&] { return !input.only("answer").empty(); }));
  EXPECT_EQ(input.only("answer"), std::vector<std::string>{"answer 9 64"});
}

TEST_F(QtMessageBoxFrontEnd, PopupMenusAnswerTheEntryChosenOrNothing) {
  open(window(8, false));
  // Four entries with feq 1 to 4, the third a separator with no text; the menu is found as any
  // visible top-level QMenu.
  const auto popup = [&](std::uint64_t id) -> QMenu* {
    rt::PopupView view;
    view.id = id;
    view.owner = 8;
    for (int n = 1; n <= 4; ++n) {
      rt::MenuEntryView e;
      e.feq = n;
      e.separator = n == 3;
      e.text = n == 3 ? "" : "Entrada " + std::to_string(n);
      view.entries.push_back(e);
    }
    // Asked from another thread and joined, as for message boxes.
    std::thread program([&] { front_end.popupOpened(view); });
    program.join();
    QMenu* menu = nullptr;
    EXPECT_TRUE(waitUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
      }
      return menu != nullptr;
    }));
    return menu;
  };
  EXPECT_TRUE(front_end.supportsPopups());

  QMenu* menu = popup(11);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 4);
  EXPECT_TRUE(menu->actions()[2]->isSeparator());
  EXPECT_EQ(menu->actions()[3]->text(), "Entrada 4");
  // Entries keep their numbers past the separator.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[3]).center());
  ASSERT_TRUE(waitUntil([&] { return !input.only("popup").empty(); }));
  // The pause lets a late second answer arrive, so the exact one-element check below would catch
  // it.
  QTest::qWait(50);
  EXPECT_EQ(input.only("popup"), std::vector<std::string>{"popup 11 4"});

  menu = popup(12);
  ASSERT_NE(menu, nullptr);
  // Escape closes the menu with no entry, which answers 0.
  QTest::keyClick(menu, Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return input.only("popup").size() == 2; }));
  EXPECT_EQ(input.only("popup").back(), "popup 12 0");
}

}  // namespace
}  // namespace uiqt
