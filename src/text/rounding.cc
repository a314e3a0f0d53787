#include "text/rounding.h"

#include <cmath>

#include "base/failure.h"
#include "base/failure_messages.h"

namespace vextrel {

namespace {

constexpr double kSmallest = -32768.0;
constexpr double kLargest = 32767.0;

}  // namespace

int roundHalfEven(double value, const Where& where) {
  // Also false for NaN; keeps the arithmetic below well inside int range.
  if (!(value > kSmallest - 1.0 && value < kLargest + 1.0)) {
    fail(msg::kOverflow, where);
  }
  double rounded = std::floor(value);
  const double fraction = value - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) {
    rounded += 1.0;
  }
  if (rounded < kSmallest || rounded > kLargest) fail(msg::kOverflow, where);
  return static_cast<int>(rounded);
}

double floorToInt(double value) { return std::floor(value); }

}  // namespace vextrel
