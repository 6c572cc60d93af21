// Windows built from hand-made snapshots: every control type draws, lists show the snapshot's
// headers and cells, tabs show their controls, MDI children live in their frame, and changes
// and closes sent from a program thread reach the widgets.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <mutex>
#include <set>
#include <thread>

#include "ui/qt/control_area.h"
#include "ui/qt/list_control.h"
#include "ui/qt/list_model.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_test_support.h"
#include "ui/qt/window_host.h"

namespace uiqt {
namespace {

using namespace uiqt::test;

// Snapshots the tests hand to the front end, changed by a "program thread".
class FakeModel {
 public:
  // Replaces the whole snapshot for that id under the lock, so the front end's getter never sees
  // one that is half written.
  void set(const rt::WindowView& v) {
    std::lock_guard lock(m_);
    views_[v.id] = v;
  }
  void erase(rt::WindowId id) {
    std::lock_guard lock(m_);
    views_.erase(id);
  }
  // The front end's getter calls this from its own thread while the test thread sets or erases
  // entries. It returns a copy, and nullopt once the id has been erased.
  std::optional<rt::WindowView> get(rt::WindowId id) {
    std::lock_guard lock(m_);
    auto it = views_.find(id);
    if (it == views_.end()) return std::nullopt;
    return it->second;
  }

 private:
  // Guards views_ against the test thread and the front end reading at the same time.
  std::mutex m_;
  std::map<rt::WindowId, rt::WindowView> views_;
};

// Builds window 7 with every control kind. The list (1) lies on tab 8, and the prompt (10) and
// entry (11) on tab 9. Editor 24 is placed over a list cell. The other controls belong to no tab.
rt::WindowView everyControl() {
  rt::WindowView v;
  v.id = 7;
  // These are Windows-1252 bytes; the test expects the title to come out as the UTF-8 "Artículos".
  v.title =
      "Recorrer la tabla Art\xED"
      "culos";  // Windows-1252 "í"
  v.pos = at(0, 0, 261, 240);
  v.pos.has_pos = false;
  v.frame = rt::FrameKind::Double;

  auto list = control(1, rt::CONTROL_List, at(9, 23, 244, 124));
  list.parent = 8;
  // The first column is right-aligned with a centred header. Column 2's indent of 16 is expected
  // back as toPixelsX(16) in IndentRole, and column 1's width of 130 as toPixelsX(130).
  list.columns = {column(41, 'R', 2, "IDArticulo", 'C'), column(130, 'L', 2, "Descripci\xF3n", 'L'),
                  column(48, 'D', 16, "Importe", 'C')};
  list.columns[0].grey = true;  // not editable while a row is edited
  // The leading blanks are trimmed in the right-aligned and 'D' columns ("1", "12.50") but kept in
  // the left column ("  Tornillo").
  list.rows = {{"   1", "  Tornillo", "     12.50"}, {"2", "Tuerca", "3.00"}};
  // This number is one-based: row 2 is model row 1, which is the row the test expects highlighted.
  list.selected_row = 2;
  list.row_height = 11;
  list.page_loaded = true;
  // A thumb of 0.5 is expected as 500 on the page scroll bar.
  list.thumb = 0.5;
  v.controls.push_back(list);

  auto view_button = control(2, rt::CONTROL_Button, at(8, 158, 49, 14), "&Ver");
  view_button.icon = "WAVIEW.ICO";
  v.controls.push_back(view_button);
  auto ok = control(3, rt::CONTROL_Button, at(61, 158, 49, 14), "&Aceptar");
  ok.icon = "WAOK.ICO";
  ok.is_default = true;
  v.controls.push_back(ok);

  // Sheet 7 starts on tab 8, which is the tab at index 0. addSheet puts the sheet at controls[3]
  // and its two tab controls next. That is why the change test reaches the sheet as controls[3]
  // and the entry as controls[7].
  addSheet(v, 7, at(4, 4, 253, 150), 8,
           {{8, "&1) Por IDArticulo"}, {9, "&2) Por Descripci\xF3n"}});
  auto prompt = control(10, rt::CONTROL_Prompt, at(8, 34), "Descripci\xF3n:");
  prompt.parent = 9;
  prompt.transparent = true;
  v.controls.push_back(prompt);
  auto entry = control(11, rt::CONTROL_Entry, at(61, 34, 124, 10), "Tuerca");
  entry.parent = 9;
  entry.required = true;
  entry.picture = "s30";
  v.controls.push_back(entry);

  auto price = control(12, rt::CONTROL_Entry, at(61, 180, 39, 10), "12.50");
  price.right_aligned = true;
  price.read_only = true;
  v.controls.push_back(price);
  auto check = control(13, rt::CONTROL_Check, at(110, 180, 40, 10), "Activo");
  check.checked = true;
  v.controls.push_back(check);
  v.controls.push_back(control(14, rt::CONTROL_Radio, at(155, 180, 40, 10), "Uno"));
  v.controls.push_back(control(15, rt::CONTROL_Combo, at(8, 195, 50, 12), "Rojo"));
  v.controls.push_back(control(16, rt::CONTROL_DropList, at(60, 195, 50, 12), "Verde"));
  v.controls.push_back(control(17, rt::CONTROL_DropCombo, at(112, 195, 60, 12), "ACME"));
  auto drop_only = control(18, rt::CONTROL_DropCombo, at(175, 195, 12, 12));
  drop_only.drop_button_only = true;
  v.controls.push_back(drop_only);
  v.controls.push_back(control(19, rt::CONTROL_Spin, at(190, 195, 30, 12), "3"));
  auto memo = control(20, rt::CONTROL_Text, at(8, 210, 100, 20), "l\xEDnea 1\nl\xEDnea 2");
  memo.single_line = false;
  v.controls.push_back(memo);
  v.controls.push_back(control(21, rt::CONTROL_String, at(112, 212), "Total:"));
  v.controls.push_back(control(22, rt::CONTROL_Panel, at(150, 210, 40, 20)));
  v.controls.push_back(control(23, rt::CONTROL_Group, at(195, 205, 60, 30), "&Datos"));
  // over_row 1 and over_col 2 are one-based. The test expects the editor on cellRect(0, 1).
  auto editor = control(24, rt::CONTROL_Entry, at(0, 0, 40, 10), "Tornillo grande");
  editor.over_list = 1;
  editor.over_row = 1;
  editor.over_col = 2;
  v.controls.push_back(editor);
  // A 14-point bold label is expected to be taller than the plain "Total:" label (control 21).
  auto title = control(25, rt::CONTROL_String, at(150, 160), "Quillet");
  title.font_size = 14;
  title.bold = true;
  v.controls.push_back(title);
  v.focus = 1;
  return v;
}

class QtWindowRender : public ::testing::Test {
 protected:
  void SetUp() override { app(); }

  // Opens the window as a program thread would: the call comes from another thread.
  WindowHost* openFromProgramThread(const rt::WindowView& v) {
    model.set(v);
    // Joining the thread does not mean the host exists yet, so the helper waits for it. On a
    // timeout it returns nullptr, and every caller then stops at ASSERT_NE.
    std::thread program([&] { front_end.windowOpened(v.id); });
    program.join();
    EXPECT_TRUE(waitUntil([&] { return front_end.host(v.id) != nullptr; }));
    return front_end.host(v.id);
  }

  FakeModel model;
  RecordingInput input;
  // The front end reads snapshots through model.get and sends every user report to the recording
  // sink. That is where the menu and close checks look.
  QtFrontEnd front_end{[this](rt::WindowId id) { return model.get(id); }, input};
};

TEST_F(QtWindowRender, EveryControlTypeDrawsAndShowsTheSnapshot) {
  WindowHost* host = openFromProgramThread(everyControl());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->windowTitle(), QString::fromUtf8("Recorrer la tabla Artículos"));

  // The window is sampled at every third pixel in both directions. More than 3 distinct colours
  // means that real drawing took place.
  const QImage image = host->grab().toImage();
  ASSERT_FALSE(image.isNull());
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 3u) << "the window image is blank";

  ControlArea* area = host->controls();
  // Tab entries are skipped here. The QTabWidget shows the pages itself, and the test expects no
  // widget of their own for them.
  for (const auto& c : everyControl().controls) {
    if (c.type == rt::CONTROL_Tab) continue;
    EXPECT_NE(area->widgetOf(c.feq), nullptr) << "control " << c.feq << " has no widget";
  }

  auto* list = qobject_cast<ListControl*>(area->widgetOf(1));
  ASSERT_NE(list, nullptr);
  const QAbstractItemModel* m = list->view()->model();
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "IDArticulo");
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Descripción"));
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Importe");
  EXPECT_EQ(m->data(m->index(1, 1)).toString(), "Tuerca");
  // Padding blanks of a picture do not push right-aligned text out of its column.
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), "1");
  EXPECT_EQ(m->data(m->index(0, 2)).toString(), "12.50");
  EXPECT_EQ(m->data(m->index(0, 1)).toString(), "  Tornillo");
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_TRUE(m->data(m->index(1, 0), ListModel::HighlightRole).toBool());
  EXPECT_FALSE(m->data(m->index(0, 0), ListModel::HighlightRole).toBool());
  EXPECT_TRUE(m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
              Qt::AlignHCenter);
  EXPECT_TRUE(m->data(m->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() &
              Qt::AlignRight);
  // A grey column is drawn in the palette's disabled text colour. Other columns set no foreground
  // at all.
  const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), grey);
  EXPECT_FALSE(m->data(m->index(0, 1), Qt::ForegroundRole).isValid());
  EXPECT_EQ(m->data(m->index(0, 2), ListModel::IndentRole).toInt(), area->units().toPixelsX(16));
  // The columns must be resizable by the user; the editor check below depends on that.
  EXPECT_EQ(list->view()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_EQ(list->view()->horizontalHeader()->sectionSize(1), area->units().toPixelsX(130));
  EXPECT_EQ(list->view()->verticalHeader()->defaultSectionSize(), area->units().toPixelsY(11));
  // A page-loaded list has the runtime's scroll bar, with the program's thumb.
  EXPECT_TRUE(list->pageScrollBar()->isVisible());
  // 0.5 gives 500 here and 1.0 gives 1000 in the next test, so the bar holds the thumb in
  // thousandths.
  EXPECT_EQ(list->pageScrollBar()->value(), 500);

  // The sheet shows its first tab: the list is on it, the description entry on the other.
  auto* sheet = qobject_cast<QTabWidget*>(area->widgetOf(7));
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->count(), 2);
  EXPECT_EQ(sheet->tabText(1), QString::fromUtf8("&2) Por Descripción"));
  EXPECT_EQ(sheet->currentIndex(), 0);
  EXPECT_TRUE(list->isVisible());
  // The entry and the prompt lie on tab 9, which is not the current tab, so they are hidden.
  EXPECT_FALSE(area->widgetOf(11)->isVisible());
  EXPECT_FALSE(area->widgetOf(10)->isVisible());

  auto* ok = qobject_cast<QPushButton*>(area->widgetOf(3));
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_FALSE(ok->icon().isNull());
  EXPECT_TRUE(qobject_cast<QCheckBox*>(area->widgetOf(13))->isChecked());
  auto* price = qobject_cast<QLineEdit*>(area->widgetOf(12));
  ASSERT_NE(price, nullptr);
  EXPECT_TRUE(price->isReadOnly());
  EXPECT_TRUE(price->alignment() & Qt::AlignRight);
  EXPECT_EQ(qobject_cast<QLabel*>(area->widgetOf(21))->text(), "Total:");
  // A control's own font, and its natural size with it.
  QWidget* title = area->widgetOf(25);
  EXPECT_TRUE(title->font().bold());
  EXPECT_EQ(title->font().pointSize(), 14);
  EXPECT_FALSE(area->widgetOf(21)->font().bold());
  EXPECT_GT(title->height(), area->widgetOf(21)->height());

  // The in-list editor lies exactly on its cell.
  QRect cell = list->cellRect(0, 1);
  cell.translate(list->pos());
  EXPECT_EQ(area->widgetOf(24)->geometry(), cell);
  EXPECT_EQ(qobject_cast<QLineEdit*>(area->widgetOf(24))->text(), "Tornillo grande");
  // ... and stays on it when the user widens a column before it.
  list->view()->horizontalHeader()->resizeSection(
      0, list->view()->horizontalHeader()->sectionSize(0) + 20);
  cell = list->cellRect(0, 1);
  cell.translate(list->pos());
  EXPECT_EQ(area->widgetOf(24)->geometry(), cell);

  // Controls sit where their dialog units say.
  const DialogUnits& du = area->units();
  // X and Y are converted separately, because a dialog unit has a different pixel size on each
  // axis.
  EXPECT_EQ(price->geometry(),
            QRect(du.toPixelsX(61), du.toPixelsY(180), du.toPixelsX(39), du.toPixelsY(10)));
}

TEST_F(QtWindowRender, ChangesFromAProgramThreadAreDrawn) {
  rt::WindowView v = everyControl();
  WindowHost* host = openFromProgramThread(v);
  ASSERT_NE(host, nullptr);
  ControlArea* area = host->controls();

  // Changing the tab to 9 should hide the list and show the entry. The new rows, the selection and
  // the thumb are checked once that has happened.
  v.controls[3].current_tab = 9;    // the sheet
  v.controls[7].text = "Arandela";  // the description entry
  v.controls[0].rows = {{"3", "Clavo", "0.10"}};
  v.controls[0].selected_row = 1;
  v.controls[0].thumb = 1.0;
  v.status_texts = {};
  model.set(v);
  std::thread program([&] {
    // Several changes in a row are drawn from the latest snapshot.
    for (int i = 0; i < 5; ++i) front_end.windowChanged(v.id);
  });
  program.join();
  // The entry becoming visible shows that the change was applied; the other checks follow from
  // that.
  ASSERT_TRUE(waitUntil([&] { return area->widgetOf(11)->isVisible(); }));
  EXPECT_FALSE(area->widgetOf(1)->isVisible());
  EXPECT_EQ(qobject_cast<QLineEdit*>(area->widgetOf(11))->text(), "Arandela");
  auto* list = qobject_cast<ListControl*>(area->widgetOf(1));
  EXPECT_EQ(list->view()->model()->rowCount(), 1);
  EXPECT_EQ(list->view()->model()->data(list->view()->model()->index(0, 1)).toString(), "Clavo");
  // A thumb of 1.0 gives 1000.
  EXPECT_EQ(list->pageScrollBar()->value(), 1000);
  EXPECT_EQ(qobject_cast<QTabWidget*>(area->widgetOf(7))->currentIndex(), 1);

  // A control gone from the model loses its widget.
  std::erase_if(v.controls, [](const rt::ControlView& c) { return c.feq == 24; });
  model.set(v);
  front_end.windowChanged(v.id);
  ASSERT_TRUE(waitUntil([&] { return area->widgetOf(24) == nullptr; }));

  // The QPointer becomes null once the host is deleted. This lets the test see the close take
  // effect without touching a freed object.
  QPointer<WindowHost> watch = host;
  // The snapshot is erased before windowClosed, so any later read finds nothing for window 7.
  model.erase(v.id);
  std::thread closer([&] { front_end.windowClosed(v.id); });
  closer.join();
  ASSERT_TRUE(waitUntil([&] { return watch.isNull(); }));
  EXPECT_EQ(front_end.host(v.id), nullptr);
}

// Counts the paints of one widget.
class PaintsOf : public QObject {
 public:
  // Every paint event of the widget is counted. Returning false lets the paint go ahead as usual.
  explicit PaintsOf(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

TEST_F(QtWindowRender, AnotherTabRepaintsTheTabsButNotTheControlsLyingOnTheSheet) {
  // A sheet whose tabs choose the order of the list over it, as a browse's do: the list and the
  // buttons belong to no tab. Choosing the other tab changes nothing they show.
  rt::WindowView v;
  v.id = 11;
  v.title = "Orden";
  v.pos = at(0, 0, 200, 150);
  // Sheet 1 starts on tab 2. The button (4) and the list (5) have no parent tab, so changing tabs
  // should leave them alone.
  addSheet(v, 1, at(4, 4, 192, 120), 2, {{2, "Por n\xFAmero"}, {3, "Por nombre"}});
  v.controls.push_back(control(4, rt::CONTROL_Button, at(10, 100, 49, 14), "&Ver"));
  auto list = control(5, rt::CONTROL_List, at(10, 24, 180, 70));
  list.columns = {column(60, 'L', 2, "Nombre", 'L')};
  list.rows = {{"Tornillo"}, {"Tuerca"}};
  v.controls.push_back(list);
  WindowHost* host = openFromProgramThread(v);
  ASSERT_NE(host, nullptr);
  // The test waits until the window is shown and its first paints are done. Counting starts only
  // after that, so those paints are not counted.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
  auto* tabs = qobject_cast<QTabWidget*>(host->controls()->widgetOf(1));
  ASSERT_NE(tabs, nullptr);
  QTest::qWait(50);  // the first paints are done

  PaintsOf button(host->controls()->widgetOf(4));
  PaintsOf tab_bar(tabs->tabBar());
  v.controls[0].current_tab = 3;
  ++v.revision;
  model.set(v);
  front_end.windowChanged(v.id);
  // The test waits until the new tab is current and the tab bar has been painted again.
  ASSERT_TRUE(waitUntil([&] { return tabs->currentIndex() == 1 && tab_bar.count > 0; }));
  // This gives any paint the change asked for time to arrive before the button's count is checked.
  QTest::qWait(50);  // any other paint the change asked for
  EXPECT_EQ(button.count, 0) << "the button on the sheet was painted again";
}

TEST_F(QtWindowRender, MdiChildrenLiveInTheFrameWithItsMenuAndStatusBar) {
  rt::WindowView frame;
  frame.id = 1;
  frame.app_frame = true;
  frame.title = "Demostraci\xF3n de Quillet";
  frame.pos = at(0, 0, 505, 318);
  frame.pos.has_pos = false;
  frame.max_box = true;
  frame.icon = "WAFRAME.ICO";
  // Four widths give four status sections; section 1's width of 80 is expected as toPixelsX(80).
  frame.status_widths = {-1, 80, 120, 45};
  frame.status_texts = {"Browse Cabecera", "", "", ""};
  rt::MenuEntryView file;
  // Menu entries carry negative numbers. These numbers are what the input reports show.
  file.feq = -2;
  file.text = "&Archivo";
  rt::MenuEntryView setup;
  setup.feq = -3;
  setup.text = "&Configurar Impresora ...";
  rt::MenuEntryView sep;
  sep.separator = true;
  rt::MenuEntryView exit;
  exit.feq = -4;
  exit.text = "&Salir";
  file.children = {setup, sep, exit};
  frame.menu = {file};
  WindowHost* frame_host = openFromProgramThread(frame);
  ASSERT_NE(frame_host, nullptr);
  ASSERT_NE(frame_host->mdiArea(), nullptr);

  ASSERT_NE(frame_host->statusSection(3), nullptr);
  EXPECT_EQ(frame_host->statusSection(0)->text(), "Browse Cabecera");
  EXPECT_EQ(frame_host->statusSection(1)->width(), frame_host->controls()->units().toPixelsX(80));
  const auto top = frame_host->menuBar()->actions();
  ASSERT_EQ(top.size(), 1);
  EXPECT_EQ(top[0]->text(), "&Archivo");
  ASSERT_NE(top[0]->menu(), nullptr);
  const auto entries = top[0]->menu()->actions();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_TRUE(entries[1]->isSeparator());

  // Choosing and highlighting entries is reported with their numbers.
  entries[2]->trigger();
  entries[0]->hover();
  EXPECT_EQ(input.only("menu"), std::vector<std::string>{"menu 1 -4"});
  EXPECT_EQ(input.only("highlight"), std::vector<std::string>{"highlight 1 -3"});

  // The same snapshot is opened twice, as ids 2 and 3. Both are MDI children and go into the
  // frame's area.
  rt::WindowView child = everyControl();
  child.id = 2;
  child.mdi_child = true;
  WindowHost* a = openFromProgramThread(child);
  child.id = 3;
  WindowHost* b = openFromProgramThread(child);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a->subWindow(), nullptr);
  EXPECT_EQ(a->subWindow()->mdiArea(), frame_host->mdiArea());
  EXPECT_EQ(frame_host->mdiArea()->subWindowList().size(), 2);
  // A fixed-frame child opens whole, at its design size, inside the area, the second one too:
  // the area places each sub-window by its full size.
  const QRect viewport = frame_host->mdiArea()->viewport()->rect();
  for (WindowHost* w : {a, b}) {
    QMdiSubWindow* sub = w->subWindow();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_FALSE(sub->isShaded());
    EXPECT_EQ(w->size(), w->controls()->designSize());
    // Equal minimum and maximum sizes mean the user cannot resize the child.
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "a fixed frame is not resizable";
    EXPECT_GE(sub->width(), w->width());
    // The sub-window's frame adds height around the host, so it must be strictly taller than the
    // host.
    EXPECT_GT(sub->height(), w->height());
    EXPECT_TRUE(viewport.contains(sub->geometry()))
        << "sub-window at " << sub->x() << "," << sub->y() << " size " << sub->width() << "x"
        << sub->height() << " in an area of " << viewport.width() << "x" << viewport.height();
  }

  front_end.standardAction(frame.id, rt::StdAction::Cascade, 0);
  // Cascading has to give the two children different positions.
  ASSERT_TRUE(waitUntil([&] { return a->subWindow()->pos() != b->subWindow()->pos(); }));

  // Arranging icons lines the minimized children up along the bottom, side by side.
  a->subWindow()->showMinimized();
  b->subWindow()->showMinimized();
  // Moving the icons away from the bottom proves that Arrange places them again, rather than
  // leaving them where they already were.
  a->subWindow()->move(30, 10);  // icons the user dragged about
  b->subWindow()->move(40, 20);
  front_end.standardAction(frame.id, rt::StdAction::Arrange, 0);
  const int bottom = frame_host->mdiArea()->viewport()->height();
  // QRect::bottom() is y + height - 1, so an icon that rests on the viewport's lower edge has
  // bottom() equal to height - 1.
  ASSERT_TRUE(waitUntil([&] { return a->subWindow()->geometry().bottom() == bottom - 1; }));
  EXPECT_EQ(b->subWindow()->geometry().bottom(), bottom - 1);
  EXPECT_FALSE(a->subWindow()->geometry().intersects(b->subWindow()->geometry()));
  a->subWindow()->showNormal();
  b->subWindow()->showNormal();

  // The printer set-up dialog opens over the window without blocking it.
  front_end.standardAction(frame.id, rt::StdAction::PrintSetup, 0);
  QDialog* dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QPageSetupDialog*>(w); d && d->isVisible()) dialog = d;
    }
    return dialog != nullptr;
  }));
  dialog->reject();

  // The close box asks the runtime and leaves the window open.
  a->subWindow()->close();
  EXPECT_EQ(input.only("close"), std::vector<std::string>{"close 2"});
  EXPECT_NE(front_end.host(2), nullptr);
  EXPECT_TRUE(a->subWindow()->isVisible());
}

}  // namespace
}  // namespace uiqt
