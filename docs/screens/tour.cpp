/*
 * Tour's two checks: step turns a failed gtest assertion into TourFailed named by the step, and
 * save writes a picture, then records its path.
 */
#include "docs/screens/tour.h"

#include "docs/screens/picture.h"

namespace screens {

void Tour::step(const testing::AssertionResult& result, const std::string& what) {
  if (!result) throw TourFailed(what + ": " + result.message());
}

void Tour::save(const std::string& name, const QImage& picture) {
  const std::string path = (out_ / (name + ".png")).string();
  std::string error;
  if (!savePicture(picture, path, error)) throw TourFailed(error);
  written_.push_back(path);
}

}  // namespace screens
