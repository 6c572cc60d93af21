/*
 * Implements the two step kinds. The numeric one keeps the values of the first and last rows as
 * limits and maps linearly between them. The text one keeps an ascending string of step characters
 * and maps a record's first character to its index among them. Reading or writing a record returns
 * 0 or does nothing until SetField has bound a field.
 */
#include "framework/step_class.h"

#include <algorithm>
#include <cmath>

#include "framework/record_field.h"
#include "runtime/codepage.h"

namespace fw {

namespace {

// Fractions outside 0..1 are pinned to the nearer end; NaN fails every comparison and so becomes
// 0.
double clamp01(double f) {
  if (!(f > 0)) return 0;  // also NaN
  return f > 1 ? 1 : f;
}

}  // namespace

void StepLongClass::SetLimit(const unsigned char* low, const unsigned char* high) {
  // When one record is missing, the other stands for both limits: low null and high 150 give
  // 150..150. When both are null, both limits stay 0.
  low_ = high_ = 0;
  if (!bound_) return;
  if (low) low_ = fieldNumber(field_, low).toDouble();
  if (high) high_ = fieldNumber(field_, high).toDouble();
  if (!low) low_ = high_;
  if (!high) high_ = low_;
}

double StepLongClass::GetPercentile(const unsigned char* record) const {
  // Equal limits (one distinct value, or no rows) leave no span to divide by, so the thumb sits at
  // the top.
  if (!bound_ || !(high_ > low_)) return 0;
  return clamp01((fieldNumber(field_, record).toDouble() - low_) / (high_ - low_));
}

void StepLongClass::GetValue(double fraction, unsigned char* record) const {
  if (!bound_) return;
  // Rounds to the nearest whole value: with limits -50..150, fraction 0.33 gives -50 + 66 = 16,
  // and 16.5 floors to 16.
  const double v = std::floor(low_ + clamp01(fraction) * (high_ - low_) + 0.5);
  setFieldNumber(field_, record, rt::Decimal::fromInt(static_cast<long long>(v)));
}

void StepStringClass::Init(Mode mode) {
  steps_.clear();
  // Scans bytes in ascending order, so steps_ comes out ascending by byte value, as the binary
  // search in GetPercentile needs.
  for (int c = 32; c < 256; ++c) {
    const auto u = static_cast<unsigned char>(c);
    const bool upperLetter = rt::cp1252Upper(u) == u && rt::cp1252Lower(u) != u;
    bool take = false;
    switch (mode) {
      case Mode::DigitsAndLetters: take = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); break;
      // Upper-casing leaves only capitals and non-letters unchanged, so each lower-case letter
      // drops out and only its capital stays.
      case Mode::Printable: take = rt::cp1252Upper(u) == u && c != 127; break;
      case Mode::UpperLetters: take = upperLetter; break;
    }
    if (take) steps_.push_back(static_cast<char>(u));
  }
}

double StepStringClass::GetPercentile(const unsigned char* record) const {
  // Fewer than two steps leave no span to divide by.
  if (!bound_ || steps_.size() < 2 || field_.type != store::FieldType::String) return 0;
  unsigned char c = record[field_.offset];
  // Folding case puts 'b' and 'B' on the same step when the key ignores case.
  if (nocase_) c = rt::cp1252Upper(c);
  // The last step at or below the character: values before the first step sit at the top.
  const auto it = std::upper_bound(
      steps_.begin(), steps_.end(), static_cast<char>(c),
      [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
  if (it == steps_.begin()) return 0;
  // With steps exactly A to Z, 'M' is index 12 of last index 25, giving 0.48.
  const auto i = static_cast<double>(it - steps_.begin() - 1);
  return i / static_cast<double>(steps_.size() - 1);
}

void StepStringClass::GetValue(double fraction, unsigned char* record) const {
  if (!bound_ || steps_.empty() || field_.type != store::FieldType::String) return;
  // Rounds to the nearest step index: with 26 steps, fraction 0.5 gives 12.5 + 0.5 = 13, which is
  // 'N'. The min keeps the index in range.
  const auto i = static_cast<size_t>(
      std::floor(clamp01(fraction) * static_cast<double>(steps_.size() - 1) + 0.5));
  setFieldText(field_, record, std::string(1, steps_[std::min(i, steps_.size() - 1)]));
}

}  // namespace fw
