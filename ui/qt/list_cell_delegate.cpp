#include "ui/qt/list_cell_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "ui/qt/cell_text_cache.h"
#include "ui/qt/list_model.h"

namespace uiqt {

ListCellDelegate::ListCellDelegate(QObject* parent, CellTextCache* texts)
    : QStyledItemDelegate(parent),
      own_texts_(texts ? nullptr : std::make_unique<CellTextCache>()),
      texts_(texts ? texts : own_texts_.get()) {}

ListCellDelegate::~ListCellDelegate() = default;

void ListCellDelegate::drawText(QPainter* painter, const QStyleOptionViewItem& option,
                                CellTextCache& texts) {
  if (option.text.isEmpty()) return;
  const QWidget* widget = option.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // As the style's item view: the text inside a margin on both sides, in the colour of the
  // widget's state, clipped to the cell, centred as one line of the font's height.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect text_rect = option.rect.adjusted(margin, 0, -margin, 0);
  QPalette::ColorGroup group =
      option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
    group = QPalette::Inactive;

  painter->save();
  painter->setClipRect(option.rect);
  painter->setPen(option.palette.color(group, QPalette::Text));
  painter->setFont(option.font);
  const CellTextCache::Text& text =
      texts.fitted(option.font, option.text, option.textElideMode, text_rect.width());
  const QSize line(text_rect.width(), int(text.height));
  const QRect placed =
      QStyle::alignedRect(option.direction, option.displayAlignment, line, text_rect);
  const Qt::Alignment across =
      QStyle::visualAlignment(option.direction, option.displayAlignment) & Qt::AlignHorizontal_Mask;
  qreal x = placed.left();
  if (across & Qt::AlignRight) x += text_rect.width() - text.width;
  else if (across & Qt::AlignHCenter) x += text_rect.width() / 2 - text.width / 2;  // as the style
  text.laid_out->draw(painter, QPointF(x, placed.top()));
  painter->restore();
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  // The view has no selection of its own: the highlight comes from the model's roles.
  opt.state &= ~QStyle::State_Selected;
  opt.state &= ~QStyle::State_HasFocus;

  const QVariant background = index.data(Qt::BackgroundRole);
  if (background.canConvert<QBrush>()) painter->fillRect(option.rect, background.value<QBrush>());
  opt.backgroundBrush = Qt::NoBrush;

  int indent = index.data(ListModel::IndentRole).toInt();
  if (index.data(ListModel::DecimalRole).toBool()) {
    // The decimal point sits `indent` pixels from the right edge, whatever the decimals.
    const qsizetype point = opt.text.lastIndexOf(QLatin1Char('.'));
    const int tail = point < 0 ? 0 : texts_->advance(opt.font, opt.text.mid(point));
    indent = std::max(0, indent - tail);
  }
  if (indent > 0) {
    if (opt.displayAlignment & Qt::AlignRight) {
      opt.rect.setRight(opt.rect.right() - indent);
    } else {
      opt.rect.setLeft(opt.rect.left() + indent);
    }
  }
  // The style draws the cell but its text (whatever else an item view's cell shows); the text is
  // drawn from its laid-out copy.
  QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
  if (opt.state & QStyle::State_Editing || opt.direction == Qt::RightToLeft) {
    // A cell being edited in the view's own way (the style frames its text), or a list laid out
    // from the right (the style lays its text out so): the style draws the text too.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
  } else {
    QString text = std::exchange(opt.text, QString());
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    opt.text = std::move(text);
    drawText(painter, opt, *texts_);
  }
  const QWidget* view = opt.widget;
  if (index.data(ListModel::HighlightRole).toBool() && view && view->hasFocus() &&
      view->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
    // The list has the keyboard focus: its current row is framed, one frame across its cells.
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
    const QRect r = option.rect.adjusted(0, 0, -1, -1);
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (index.column() == 0) painter->drawLine(r.topLeft(), r.bottomLeft());
    if (index.column() == index.model()->columnCount() - 1)
      painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
  }
  if (index.data(ListModel::RightBorderRole).toBool()) {
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
  }
}

}  // namespace uiqt
