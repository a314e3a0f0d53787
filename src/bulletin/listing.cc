#include "bulletin/listing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/failure.h"
#include "calls/call_record.h"
#include "text/number_parse.h"

namespace vextrel {

namespace {

// The count-down's first i for a count of `limit` listed of `callCount`.
float startOf(double limit, float callCount) {
  if (callCount < limit) return callCount - 1;
  // A start below 0 lists nothing, so one below the single range is held at
  // its lowest value.
  return static_cast<float>(
      std::max(limit - 1, double{std::numeric_limits<float>::lowest()}));
}

}  // namespace

Listing::Listing(std::string_view lastCallers, std::size_t callCount)
    : lastCallers_(lastCallers),
      allCalls_(lastCallers == "0"),
      callCount_(static_cast<float>(callCount)) {
  if (allCalls_) {
    start_ = callCount_ - 1;
  } else {
    const NumberReading limit = readNumber(lastCallers);
    failure_ = limit.failure;
    if (!failsAtCount()) start_ = startOf(limit.value, callCount_);
  }
  // None for a start below 0, nor for one that is not a number. The start
  // is at most callCount - 1, so each step down from it is exact in single
  // precision and i stays at 0 or above for floor(start) + 1 steps.
  if (start_ >= 0) steps_ = static_cast<std::size_t>(std::floor(start_)) + 1;
}

std::size_t Listing::steps(const Where& where) const {
  if (failsAtCount()) fail(failure_, where);
  return steps_;
}

std::size_t Listing::slot(std::size_t step) const {
  const float i = start_ - static_cast<float>(step);
  // A table index of any size, rounded half to even.
  return static_cast<std::size_t>(
      std::nearbyint(static_cast<double>(callCount_) - static_cast<double>(i)));
}

float Listing::listedCalls(const CallTable& table) const {
  float listed = static_cast<float>(table.callCount());
  for (std::size_t step = 0; step < steps_; ++step) {
    if (isSkippedCall(table.slot(slot(step)))) listed -= 1;
  }
  return listed;
}

}  // namespace vextrel
