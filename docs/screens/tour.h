#pragma once
// A tour: one program started on the Qt offscreen platform in a data folder seeded with a few
// realistic records, driven with real keys and clicks to each state the user's guide shows, with
// a picture (docs/screens/picture.h) written at each.
//
//   screens::Tour tour(out_dir);
//   tour.step(p.chooseMenu({"&Tablas", "Articulos"}), "open the article list");
//   tour.save("quillet-articles", screens::pictureOf(p.window(kFrame)));
//
// A failed step or picture ends the tour (TourFailed, with what failed and why). GUI thread only.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/file.h"
#include "store/table_def.h"

namespace screens {

struct TourFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Tour {
 public:
  explicit Tour(std::filesystem::path out_dir) : out_(std::move(out_dir)) {}

  // Goes on when `result` holds; otherwise throws TourFailed naming `what`.
  void step(const testing::AssertionResult& result, const std::string& what);
  // Writes `picture` as OUT_DIR/NAME.png; throws TourFailed when it is blank or not written.
  void save(const std::string& name, const QImage& picture);
  const std::vector<std::string>& written() const { return written_; }

 private:
  std::filesystem::path out_;
  std::vector<std::string> written_;
};

// Adds `records` to the table `def` in the working directory (the file is made when missing);
// throws TourFailed when that fails.
template <class Rec>
void seed(const store::TableDef& def, const std::vector<Rec>& records) {
  Rec buffer{};
  store::File file(def, &buffer);
  if (!file.open().ok()) throw TourFailed("cannot open the table file " + file.name());
  for (const Rec& r : records) {
    buffer = r;
    if (!file.add().ok()) throw TourFailed("cannot add to " + file.name());
  }
  file.close();
}

// The tours of the two programs. Each starts its program in a fresh temporary folder that it
// seeds itself, and ends it.
void quilletTour(Tour& tour);
void brassolTour(Tour& tour);

}  // namespace screens
