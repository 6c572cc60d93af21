// What an action repainted (header only, for the benchmarks of whole programs): the paint events
// Qt delivered to widgets while a PaintCount lives, and the area they covered, in all and by
// widget class. A list key that repaints only the list's rows and its scroll bar shows few
// paints; a window repainted whole for a key shows many.
//
//   bench::PaintCount paints;                 // counts from here (GUI thread)
//   ... the action ...
//   paints.events(); paints.pixels(); paints.byClass();
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>
#include <map>
#include <string>

namespace bench {

class PaintCount : public QObject {
 public:
  struct Tally {
    long events = 0;
    long pixels = 0;  // the area of the regions painted
  };

  PaintCount() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
  PaintCount(const PaintCount&) = delete;
  PaintCount& operator=(const PaintCount&) = delete;

  long events() const { return all_.events; }
  long pixels() const { return all_.pixels; }
  const std::map<std::string, Tally>& byClass() const { return by_class_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      long area = 0;
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
        area += static_cast<long>(r.width()) * r.height();
      for (Tally* t : {&all_, &by_class_[watched->metaObject()->className()]}) {
        ++t->events;
        t->pixels += area;
      }
    }
    return false;
  }

 private:
  Tally all_;
  std::map<std::string, Tally> by_class_;
};

}  // namespace bench
