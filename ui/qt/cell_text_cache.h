#pragma once
// The texts of list cells laid out once. Laying a text out (shaping it into glyphs for a font) is
// most of what drawing a cell costs, and a list draws the same texts again and again: a list
// opened again on the page it showed before, a row whose highlight moved, a window uncovered.
// The cache keeps each text laid out on one line (a QTextLayout holding its shaped glyphs, as the
// style's item view lays a cell's text out) with its natural width, by font and text; a text
// wider than its cell is kept cut to the width asked, with an ellipsis at the end as the font
// metrics cut it. It also keeps the advance of short texts (a decimal cell's tail).
//
// At most kCapacity texts are kept per font (some pages of a list): a cache that reaches it
// starts again empty, so its memory stays bounded whatever the table's size. References returned
// stay valid until the next call. Owned by the front end's screen resources (or by a list of its
// own); GUI thread only.

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <unordered_map>
#include <vector>

namespace uiqt {

class CellTextCache {
 public:
  static constexpr qsizetype kCapacity = 1024;

  struct Text {
    std::unique_ptr<QTextLayout> laid_out;  // one line, from x 0, its top at y 0
    qreal width = 0;                        // the natural width of the line
    qreal height = 0;                       // the line's height
  };

  // `text` laid out in `font`.
  const Text& text(const QFont& font, const QString& text);
  // `text` cut with `mode` to fit `width` pixels (the text itself when it fits).
  const Text& fitted(const QFont& font, const QString& text, Qt::TextElideMode mode, int width);
  // QFontMetrics(font).horizontalAdvance(text), measured once.
  int advance(const QFont& font, const QString& text);

 private:
  struct Fitted {
    QString text;
    int width;
    Qt::TextElideMode mode;
    bool operator==(const Fitted& o) const {
      return width == o.width && mode == o.mode && text == o.text;
    }
  };
  struct FittedHash {
    size_t operator()(const Fitted& f) const { return qHashMulti(0, f.text, f.width); }
  };

  struct PerFont {
    QFont font;
    std::unordered_map<QString, Text> texts;
    std::unordered_map<Fitted, Text, FittedHash> fitted;
    std::unordered_map<QString, int> advances;
  };
  PerFont& of(const QFont& font);
  static Text layOut(const QFont& font, const QString& text);

  std::vector<std::unique_ptr<PerFont>> fonts_;
};

}  // namespace uiqt
