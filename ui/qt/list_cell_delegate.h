#pragma once
// Draws the cells of a list control: the background over the whole cell, the text inside the
// column's indent (from the left for left-aligned and centred columns, from the right for right
// columns; a decimal column puts the decimal point at its offset from the right) and the column's
// right border. A cell's text is laid out once and kept (CellTextCache); it is drawn where the
// style would draw it, in the same pixels. GUI thread only.

#include <QStyledItemDelegate>
#include <memory>

namespace uiqt {

class CellTextCache;

class ListCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // Texts are kept in `texts` (shared by the program's lists), or, without one, in a cache of the
  // delegate's own.
  explicit ListCellDelegate(QObject* parent, CellTextCache* texts = nullptr);
  ~ListCellDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // Draws `option`'s text as the style's item view draws it (its margins, alignment, colour and
  // elision), from `texts`; the painter is left as it was. For a cell laid out left to right and
  // not in State_Editing (the style frames the text of such a cell).
  static void drawText(QPainter* painter, const QStyleOptionViewItem& option,
                       CellTextCache& texts);

 private:
  std::unique_ptr<CellTextCache> own_texts_;
  CellTextCache* texts_;
};

}  // namespace uiqt
