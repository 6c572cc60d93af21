#include "docs/screens/picture.h"

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QSet>

namespace screens {
namespace {

// A picture with fewer colours than this shows no window (a blank or a single filled area).
constexpr int kFewestColours = 16;
constexpr int kTitleStripHeight = 24;
constexpr int kTitleTextIndent = 8;

// A window a window manager would give a title bar: a top-level window with a frame (not a menu,
// not a frameless window).
bool hasTitleStrip(const QWidget* w) {
  return w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) &&
         !(w->windowFlags() & Qt::FramelessWindowHint);
}

// The window's own widget as drawn, under a title strip when it has one.
QImage drawnWindow(QWidget* w) {
  const QImage body = w->grab().toImage();
  if (!hasTitleStrip(w)) return body;
  QImage out(body.width(), body.height() + kTitleStripHeight, QImage::Format_RGB32);
  out.fill(w->palette().color(QPalette::Window));
  QPainter p(&out);
  const QRect strip(0, 0, body.width(), kTitleStripHeight);
  p.fillRect(strip, w->palette().color(QPalette::Highlight));
  QFont f = w->font();
  f.setBold(true);
  p.setFont(f);
  p.setPen(w->palette().color(QPalette::HighlightedText));
  p.drawText(strip.adjusted(kTitleTextIndent, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
             w->windowTitle());
  p.drawImage(0, kTitleStripHeight, body);
  return out;
}

// Where `w`'s own area starts within the picture of `base`.
QPoint offsetIn(QWidget* base, QWidget* w) {
  const int strip = hasTitleStrip(base) ? kTitleStripHeight : 0;
  const int own_strip = hasTitleStrip(w) ? kTitleStripHeight : 0;
  return w->mapToGlobal(QPoint(0, 0)) - base->mapToGlobal(QPoint(0, 0)) +
         QPoint(0, strip - own_strip);
}

}  // namespace

QImage pictureOf(QWidget* base, const std::vector<QWidget*>& over) {
  QImage out = drawnWindow(base);
  QPainter p(&out);
  for (QWidget* w : over)
    if (w && w->isVisible()) p.drawImage(offsetIn(base, w), drawnWindow(w));
  return out;
}

bool savePicture(const QImage& picture, const std::string& path, std::string& error) {
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height() && colours.size() < kFewestColours; ++y)
    for (int x = 0; x < picture.width() && colours.size() < kFewestColours; ++x)
      colours.insert(picture.pixel(x, y));
  if (colours.size() < kFewestColours) {
    error = path + ": the picture is blank";
    return false;
  }
  if (!picture.save(QString::fromStdString(path), "PNG")) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace screens
