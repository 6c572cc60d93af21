#include "ui/qt/cell_text_cache.h"

#include <QFontMetrics>

namespace uiqt {
namespace {
constexpr qreal kLineWidth = 1e6;  // wider than any text of a cell
}

CellTextCache::PerFont& CellTextCache::of(const QFont& font) {
  // A program draws its lists in a few fonts: a linear search finds the font at once (QFont
  // compares its shared data first).
  for (const auto& p : fonts_)
    if (p->font == font) return *p;
  fonts_.push_back(std::make_unique<PerFont>());
  fonts_.back()->font = font;
  return *fonts_.back();
}

CellTextCache::Text CellTextCache::layOut(const QFont& font, const QString& text) {
  Text t;
  t.laid_out = std::make_unique<QTextLayout>(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  t.laid_out->setTextOption(option);
  // Laid out once and drawn many times: the layout keeps its shaped glyphs.
  t.laid_out->setCacheEnabled(true);
  t.laid_out->beginLayout();
  QTextLine line = t.laid_out->createLine();
  if (line.isValid()) {
    // One line as long as the text: a cell cuts its text (fitted) rather than wrap it.
    line.setLineWidth(kLineWidth);
    line.setPosition(QPointF(0, 0));
    t.width = line.naturalTextWidth();
    t.height = line.height();
  }
  t.laid_out->endLayout();
  return t;
}

const CellTextCache::Text& CellTextCache::text(const QFont& font, const QString& text) {
  PerFont& p = of(font);
  auto it = p.texts.find(text);
  if (it != p.texts.end()) return it->second;
  if (p.texts.size() >= kCapacity) p.texts.clear();
  return p.texts.emplace(text, layOut(font, text)).first->second;
}

const CellTextCache::Text& CellTextCache::fitted(const QFont& font, const QString& text,
                                                 Qt::TextElideMode mode, int width) {
  const Text& whole = this->text(font, text);
  if (mode == Qt::ElideNone || whole.width <= width) return whole;
  PerFont& p = of(font);
  const Fitted key{text, width, mode};
  auto it = p.fitted.find(key);
  if (it != p.fitted.end()) return it->second;
  if (p.fitted.size() >= kCapacity) p.fitted.clear();
  return p.fitted.emplace(key, layOut(font, QFontMetrics(font).elidedText(text, mode, width)))
      .first->second;
}

int CellTextCache::advance(const QFont& font, const QString& text) {
  PerFont& p = of(font);
  auto it = p.advances.find(text);
  if (it != p.advances.end()) return it->second;
  if (p.advances.size() >= kCapacity) p.advances.clear();
  return p.advances.emplace(text, QFontMetrics(font).horizontalAdvance(text)).first->second;
}

}  // namespace uiqt
