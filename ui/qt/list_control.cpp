/*
 * Hosts a table view and a separate vertical scroll bar side by side and feeds both from the
 * runtime's snapshot of the list. apply() hands columns, pixel indents and rows to the ListModel,
 * then sets column widths, row height and the scroll bar's state; the applied_* fields let it skip
 * header work when nothing changed. An event filter on the view's viewport turns presses into
 * on_click and wheel turns into on_scroll, and consumes the presses, so the view never keeps a
 * selection of its own. Scroll bar actions are reported and then undone, so the thumb only moves
 * when a later apply() moves it.
 */
#include "ui/qt/list_control.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "runtime/vocabulary.h"
#include "ui/qt/list_cell_delegate.h"
#include "ui/qt/list_model.h"

namespace uiqt {
namespace {
// The thumb fraction 0..1 maps to slider values 0..1000: a thumb of 0.25 sits at 250, and a page
// step is 100.
constexpr int kThumbRange = 1000;
}

ListControl::ListControl(QWidget* parent, CellTextCache* texts)
    : QWidget(parent),
      view_(new QTableView(this)),
      bar_(new QScrollBar(Qt::Vertical, this)),
      model_(new ListModel(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(bar_);

  view_->setModel(model_);
  // The delegate is given `texts` as is; when it is null the delegate keeps its own cache.
  view_->setItemDelegate(new ListCellDelegate(view_, texts));
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setShowGrid(false);
  view_->setWordWrap(false);
  view_->setTabKeyNavigation(false);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->horizontalHeader()->setStretchLastSection(false);
  view_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
  // Filtering the viewport lets eventFilter see its presses, wheel turns and paints before the
  // view handles them.
  view_->viewport()->installEventFilter(this);
  view_->installEventFilter(this);  // focus in and out: the current row is drawn otherwise
  setFocusProxy(view_);
  // on_cells_moved is read on each signal, so it may be set after construction.
  const auto cells_moved = [this] {
    if (on_cells_moved) on_cells_moved();
  };
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, cells_moved);
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, cells_moved);

  bar_->setRange(0, kThumbRange);
  bar_->setPageStep(kThumbRange / 10);
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->hide();
  connect(bar_, &QScrollBar::actionTriggered, this, &ListControl::scrollActionTriggered);
  // A drag is reported once, on release, as a fraction: a slider at 730 reports 0.73.
  connect(bar_, &QScrollBar::sliderReleased, this, [this] {
    if (on_scroll) on_scroll(rt::ScrollAction::Thumb, double(bar_->sliderPosition()) / kThumbRange);
  });
}

void ListControl::apply(const rt::ControlView& view, const DialogUnits& units) {
  std::vector<int> indents;
  indents.reserve(view.columns.size());
  for (const auto& c : view.columns) indents.push_back(units.toPixelsX(c.indent));
  model_->setContents(view.columns, std::move(indents), view.rows, view.selected_row);

  auto* header = view_->horizontalHeader();
  std::vector<int> widths;
  for (const auto& c : view.columns) widths.push_back(units.toPixelsX(c.width));
  // The count check also re-applies the widths when the header's sections differ from the columns,
  // even if the widths match the last ones applied.
  if (widths != applied_widths_ || header->count() != static_cast<int>(widths.size())) {
    // Widths are set when the layout changes; between times the user's resizing stands.
    for (size_t i = 0; i < widths.size(); ++i) {
      const int section = static_cast<int>(i);
      header->setSectionResizeMode(
          section, view.columns[i].resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
      header->resizeSection(section, widths[i]);
    }
    applied_widths_ = widths;
  }
  // Without a row height from the snapshot, a row is the font height plus 2, for example 13 + 2 =
  // 15 pixels.
  const int row_height =
      view.row_height > 0 ? units.toPixelsY(view.row_height) : fontMetrics().height() + 2;
  if (row_height != applied_row_height_) {
    // The minimum is lowered before the default is set, so that a small row height is not held up
    // by the header's minimum.
    view_->verticalHeader()->setMinimumSectionSize(1);
    view_->verticalHeader()->setDefaultSectionSize(row_height);
    applied_row_height_ = row_height;
  }

  page_loaded_ = view.page_loaded;
  // A page-loaded list scrolls only with its own bar; the view's bar is turned off. Any other list
  // uses the view's bar, shown as needed.
  bar_->setVisible(page_loaded_);
  // Setting the policy lays the view out again, even the same one.
  if (const auto policy = page_loaded_ ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
      view_->verticalScrollBarPolicy() != policy)
    view_->setVerticalScrollBarPolicy(policy);
  // While the user holds the thumb, a snapshot does not move it under the pointer. The thumb is
  // clamped first: 1.2 gives 1000 and 0.333 gives 333.
  if (page_loaded_ && !bar_->isSliderDown()) {
    const double t = std::clamp(view.thumb, 0.0, 1.0);
    bar_->setValue(static_cast<int>(std::lround(t * kThumbRange)));
  }
  showSelected();
  setEnabled(!view.disabled);
}

// A page-loaded list shows its page from the top. Otherwise the 1-based selected row is scrolled
// into view, so row 5 is model row 4; 0 or a row past the end scrolls nothing.
void ListControl::showSelected() {
  if (page_loaded_) {
    view_->verticalScrollBar()->setValue(0);
    return;
  }
  const int selected = model_->selectedRow();
  if (selected >= 1 && selected <= model_->rowCount())
    view_->scrollTo(model_->index(selected - 1, 0));
}

QRect ListControl::cellRect(int row, int col) const {
  if (row < 0 || col < 0 || row >= model_->rowCount() || col >= model_->columnCount()) return {};
  // visualRect is in viewport coordinates; mapping it through the viewport moves it below the
  // header into this widget's coordinates.
  QRect r = view_->visualRect(model_->index(row, col));
  if (r.isEmpty()) return {};
  r.moveTopLeft(view_->viewport()->mapTo(this, r.topLeft()));
  return r;
}

void ListControl::scrollActionTriggered(int action) {
  std::optional<rt::ScrollAction> reported;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: reported = rt::ScrollAction::LineDown; break;
    case QAbstractSlider::SliderSingleStepSub: reported = rt::ScrollAction::LineUp; break;
    case QAbstractSlider::SliderPageStepAdd: reported = rt::ScrollAction::PageDown; break;
    case QAbstractSlider::SliderPageStepSub: reported = rt::ScrollAction::PageUp; break;
    case QAbstractSlider::SliderToMinimum: reported = rt::ScrollAction::First; break;
    case QAbstractSlider::SliderToMaximum: reported = rt::ScrollAction::Last; break;
    // SliderMove and any other action report nothing here.
    default: break;  // dragging: reported when the thumb is released
  }
  if (!reported) return;
  // The thumb stays where the program put it until the program moves it.
  bar_->setSliderPosition(bar_->value());
  // Only the thumb release carries a fraction; every other action reports 0.
  if (on_scroll) on_scroll(*reported, 0.0);
}

bool ListControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
      view_->viewport()->update();
    return QWidget::eventFilter(watched, event);
  }
  if (watched != view_->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(event);
      const QModelIndex index = view_->indexAt(me->position().toPoint());
      // Model positions become 1-based, with 0 outside the rows or columns: a click on the third
      // row and second column gives 3 and 2.
      const int row = index.isValid() ? index.row() + 1 : 0;
      const int col = index.isValid() ? index.column() + 1 : 0;
      int code = 0;
      // A left double click is MouseLeft2; a right double click counts as a plain MouseRight. A
      // middle button gives code 0, reports nothing, and the event is still consumed.
      if (event->type() == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton) {
        code = rt::MouseLeft2;
      } else if (me->button() == Qt::LeftButton) {
        code = rt::MouseLeft;
      } else if (me->button() == Qt::RightButton) {
        code = rt::MouseRight;
      }
      if (code != 0) {
        if (view_->focusPolicy() != Qt::NoFocus) view_->setFocus(Qt::MouseFocusReason);
        if (on_click) on_click(code, row, col);
      }
      return true;  // the view keeps no selection or current cell of its own
    }
    case QEvent::Wheel: {
      // A list that holds all its rows leaves the wheel to the view, which scrolls itself.
      if (!page_loaded_) return false;
      auto* we = static_cast<QWheelEvent*>(event);
      // One notch is 120 units and moves three lines: a delta of 240 gives six LineUp. A delta
      // under 120 gives 0 notches and reports nothing, but the event is still consumed.
      const int notches = we->angleDelta().y() / 120;
      for (int i = 0; i < std::abs(notches) * 3; ++i) {
        if (on_scroll) {
          on_scroll(notches > 0 ? rt::ScrollAction::LineUp : rt::ScrollAction::LineDown, 0.0);
        }
      }
      return true;
    }
    case QEvent::Paint:
      // The frame is drawn only when the window's focus came from the keyboard; the event still
      // goes on to the view, which paints over it.
      if (model_->rowCount() == 0 && view_->hasFocus() &&
          window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        // An empty list with the keyboard focus has no current row to frame: the frame stands
        // where its first row would be, so that the focus can still be seen. The view paints no
        // background of its own, so the frame stays under what it draws.
        QPainter painter(view_->viewport());
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        // The frame is no wider than the columns, and the -1 keeps its lines inside the first
        // row's height.
        const int width = std::min(view_->viewport()->width(), view_->horizontalHeader()->length());
        painter.drawRect(0, 0, width - 1, view_->verticalHeader()->defaultSectionSize() - 1);
      }
      return false;
    default: return false;
  }
}

}  // namespace uiqt
