// A list cell's text drawn from its laid-out copy (CellTextCache) is the style's item view text,
// pixel for pixel, in every alignment, state and width, cut or not; and the copy is kept.

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include "ui/qt/cell_text_cache.h"
#include "ui/qt/list_cell_delegate.h"
#include "ui/qt/qt_test_support.h"

namespace uiqt {
namespace {

using namespace uiqt::test;

struct Cell {
  const char* text;
  Qt::Alignment align;
  int width;
  QStyle::State state;
  int point_size;  // 0: the view's font
};

QImage drawn(const QStyleOptionViewItem& option, const std::function<void(QPainter&)>& draw) {
  QImage image(option.rect.size() + QSize(8, 4), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  draw(painter);
  return image;
}

TEST(QtCellText, DrawnFromTheLaidOutCopyAsTheStyleDrawsIt) {
  app();
  QTableView view;
  const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active;
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
  const Cell cells[] = {
      {"Radio portátil", left, 120, on, 0},
      {"  leading blanks", left, 120, on, 0},
      {"1.234,50", right, 80, on, 0},
      {"25.50", right, 31, on, 0},  // just wider than the cell: cut
      {"Centrado", centre, 100, on, 0},
      {"Centrado", centre, 101, on, 0},  // an odd width
      {"Centrado y más", centre, 103, on, 0},
      {"Centrado y más", centre, 104, on, 0},
      {"1", centre, 21, on, 0},
      {"A description far too long for its narrow column", left, 90, on, 0},
      {"A description far too long for its narrow column", right, 90, on, 0},
      {"Inactive window", left, 120, QStyle::State_Enabled, 0},
      {"Disabled", left, 120, QStyle::State(), 0},
      {"Larger font", right, 140, on, 14},
      {"Smaller", left, 60, on, 7},
      {"", left, 60, on, 0},
  };
  CellTextCache texts;
  for (int pass = 0; pass < 2; ++pass) {  // the second pass draws from the kept copies
    for (const Cell& c : cells) {
      SCOPED_TRACE(testing::Message() << '"' << c.text << "\" width " << c.width << " pass "
                                      << pass);
      QStyleOptionViewItem option;
      option.initFrom(&view);
      option.widget = &view;
      if (c.point_size) option.font.setPointSize(c.point_size);
      else option.font = view.font();
      option.fontMetrics = QFontMetrics(option.font);
      option.rect = QRect(4, 2, c.width, 20);
      option.text = QString::fromUtf8(c.text);
      option.displayAlignment = c.align;
      option.textElideMode = Qt::ElideRight;
      option.features = QStyleOptionViewItem::HasDisplay;
      option.state = c.state;
      option.palette.setColor(QPalette::Text, QColor(0x20, 0x40, 0x90));
      const QImage by_style = drawn(option, [&](QPainter& p) {
        view.style()->drawControl(QStyle::CE_ItemViewItem, &option, &p, &view);
      });
      const QImage by_copy =
          drawn(option, [&](QPainter& p) { ListCellDelegate::drawText(&p, option, texts); });
      int differing = 0;
      for (int y = 0; y < by_style.height(); ++y)
        for (int x = 0; x < by_style.width(); ++x)
          differing += by_style.pixel(x, y) != by_copy.pixel(x, y);
      EXPECT_EQ(differing, 0) << "pixels differ";
    }
  }
}

TEST(QtCellText, KeepsEachTextOnceAndStaysBounded) {
  app();
  CellTextCache texts;
  const QFont font;
  const QTextLayout* first = texts.text(font, QStringLiteral("Caja")).laid_out.get();
  EXPECT_EQ(texts.text(font, QStringLiteral("Caja")).laid_out.get(), first) << "laid out again";
  EXPECT_GT(texts.text(font, QStringLiteral("Caja")).width, 0);
  QFont bold = font;
  bold.setBold(true);
  EXPECT_GT(texts.text(bold, QStringLiteral("WWWW")).width,
            texts.text(font, QStringLiteral("WWWW")).width)
      << "texts are kept per font";
  // A cut text fits the width asked and ends in the ellipsis; a text that fits is not cut.
  const auto& cut = texts.fitted(font, QStringLiteral("Una descripción larga"), Qt::ElideRight, 40);
  EXPECT_LE(cut.width, 40);
  EXPECT_TRUE(cut.laid_out->text().endsWith(QChar(0x2026))) << cut.laid_out->text().toStdString();
  EXPECT_EQ(texts.fitted(font, QStringLiteral("Caja"), Qt::ElideRight, 400).laid_out->text(),
            QStringLiteral("Caja"));
  // Past its capacity the cache starts again rather than growing with the table.
  for (qsizetype i = 0; i < CellTextCache::kCapacity + 10; ++i)
    texts.text(font, QString::number(i));
  const QString again = QString::number(CellTextCache::kCapacity + 9);
  const QTextLayout* kept = texts.text(font, again).laid_out.get();
  EXPECT_EQ(texts.text(font, again).laid_out.get(), kept);
}

}  // namespace
}  // namespace uiqt
