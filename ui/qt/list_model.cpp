/*
 * Keeps a list control's snapshot in table-model form: the columns, their indents in pixels, the
 * raw rows, each row converted to the texts shown (shown_, always as long as rows_), and the
 * 1-based highlighted row. setContents either resets the model or signals only the rows that
 * changed. data() then answers the view and the cell delegate from shown_ and from the column
 * settings, without converting any text again.
 */
#include "ui/qt/list_model.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>

#include "ui/qt/text_codec.h"

namespace uiqt {

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

namespace {
// Compares only what data() and headerData() read; width and resizable are not compared, because
// ListControl::apply sets them on the header.
bool sameLayout(const std::vector<rt::ListColumnView>& a,
                const std::vector<rt::ListColumnView>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].header != b[i].header || a[i].align != b[i].align ||
        a[i].header_align != b[i].header_align || a[i].indent != b[i].indent ||
        a[i].grey != b[i].grey || a[i].right_border != b[i].right_border) {
      return false;
    }
  }
  return true;
}
}  // namespace

void ListModel::setContents(const std::vector<rt::ListColumnView>& columns,
                            std::vector<int> indent_px,
                            const std::vector<std::vector<std::string>>& rows, int selected_row) {
  // A different layout, a different row count or a different pixel indent (the same units under
  // another font, say) resets the model and converts every row again.
  if (!sameLayout(columns_, columns) || rows_.size() != rows.size() || indent_px_ != indent_px) {
    beginResetModel();
    columns_ = columns;
    indent_px_ = std::move(indent_px);
    rows_ = rows;
    shown_.clear();
    for (const auto& row : rows_) shown_.push_back(shownRow(row));
    selected_row_ = selected_row;
    endResetModel();
    return;
  }
  // When the shape is unchanged, only rows that differ are converted. A single signal spans the
  // first to the last of them: changes in rows 2 and 7 repaint rows 2 through 7.
  const int old_selected = selected_row_;
  int first = -1, last = -1;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows_[r] != rows[r]) {
      if (first < 0) first = static_cast<int>(r);
      last = static_cast<int>(r);
      rows_[r] = rows[r];
      shown_[r] = shownRow(rows_[r]);
    }
  }
  selected_row_ = selected_row;
  // With no columns, last_col stays 0 rather than -1.
  const int last_col = std::max(0, columnCount() - 1);
  if (first >= 0) emit dataChanged(index(first, 0), index(last, last_col));
  // When the highlight moves, the old and new rows are repainted for their background and
  // foreground roles; a 0 (no row) is skipped.
  if (old_selected != selected_row) {
    for (int r : {old_selected, selected_row}) {
      if (r >= 1 && r <= rowCount()) emit dataChanged(index(r - 1, 0), index(r - 1, last_col));
    }
  }
}

namespace {

// The text without the blanks that pad it to its picture's width on the right: they show nothing
// (a cell too narrow for its text is cut short by the text, not by them), and each of them would
// be laid out on every paint of the cell.
QString withoutTrailingBlanks(const std::string& cell) {
  // Only trailing blanks are cut: "Caja   " becomes "Caja", while "  Caja" keeps its leading
  // blanks.
  std::size_t end = cell.size();
  while (end > 0 && cell[end - 1] == ' ') --end;
  return fromCp1252(cell.substr(0, end));
}

}  // namespace

std::vector<QString> ListModel::shownRow(const std::vector<std::string>& row) const {
  std::vector<QString> out;
  out.reserve(row.size());
  for (size_t c = 0; c < row.size(); ++c) {
    // A cell beyond the known columns is treated as left-aligned. Other alignments are trimmed at
    // both ends, so "   12.50 " becomes "12.50".
    const bool left = c >= columns_.size() || columns_[c].align == 'L';
    out.push_back(left ? withoutTrailingBlanks(row[c]) : fromCp1252(row[c]).trimmed());
  }
  return out;
}

int ListModel::rowCount(const QModelIndex& parent) const {
  // The model is flat: a valid parent has no rows or columns.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// 'R' and 'D' both align right, 'C' centres, and any other letter aligns left; every case is
// centred vertically.
Qt::Alignment ListModel::alignmentOf(char align) {
  switch (align) {
    case 'R':
    case 'D': return Qt::AlignRight | Qt::AlignVCenter;
    case 'C': return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const auto& column = columns_[static_cast<size_t>(index.column())];
  const auto& row = shown_[static_cast<size_t>(index.row())];
  // selected_row_ is 1-based, so model row 0 is highlighted when it is 1.
  const bool highlighted = index.row() + 1 == selected_row_;
  switch (role) {
    case Qt::DisplayRole: {
      const size_t c = static_cast<size_t>(index.column());
      // A row with fewer cells than columns shows empty text in the rest.
      return c < row.size() ? row[c] : QString();
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(column.align));
    case Qt::BackgroundRole:
      // Colours come from the Active group, so a highlighted row looks the same whether or not its
      // window is active.
      if (highlighted) return QApplication::palette().brush(QPalette::Active, QPalette::Highlight);
      return {};
    case Qt::ForegroundRole:
      if (highlighted) {
        return QApplication::palette().brush(QPalette::Active, QPalette::HighlightedText);
      }
      // Highlighting takes precedence over grey; grey text uses the palette's Disabled text
      // colour.
      if (column.grey) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
      return {};
    case IndentRole: {
      const size_t c = static_cast<size_t>(index.column());
      // A column without a converted indent gets 0.
      return c < indent_px_.size() ? indent_px_[c] : 0;
    }
    case RightBorderRole: return column.right_border;
    case DecimalRole: return column.align == 'D';
    case HighlightRole: return highlighted;
    default: return {};
  }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const auto& column = columns_[static_cast<size_t>(section)];
  switch (role) {
    case Qt::DisplayRole: return fromCp1252(column.header);
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(column.header_align));
    default: return {};
  }
}

}  // namespace uiqt
