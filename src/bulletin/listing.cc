#include "bulletin/listing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calls/call_record.h"
#include "text/number_parse.h"

namespace vextrel {

float listStart(std::string_view lastCallers, float callCount) {
  if (lastCallers == "0") return callCount - 1;
  const double limit = parseNumber(lastCallers);
  if (callCount < limit) return callCount - 1;
  // A start below 0 lists nothing, so one below the single range is held at
  // its lowest value.
  return static_cast<float>(
      std::max(limit - 1, double{std::numeric_limits<float>::lowest()}));
}

Listing::Listing(std::string_view lastCallers, std::size_t callCount)
    : callCount_(static_cast<float>(callCount)),
      start_(listStart(lastCallers, callCount_)) {
  // None for a start below 0, nor for one that is not a number. The start
  // is at most callCount - 1, so each step down from it is exact in single
  // precision and i stays at 0 or above for floor(start) + 1 steps.
  if (start_ >= 0) steps_ = static_cast<std::size_t>(std::floor(start_)) + 1;
}

std::size_t Listing::slot(std::size_t step) const {
  const float i = start_ - static_cast<float>(step);
  // A table index of any size, rounded half to even.
  return static_cast<std::size_t>(
      std::nearbyint(static_cast<double>(callCount_) - static_cast<double>(i)));
}

float listedCallCount(const Listing& listing, const CallTable& table) {
  float listed = static_cast<float>(table.callCount());
  for (std::size_t step = 0; step < listing.steps(); ++step) {
    if (isSkippedCall(table.slot(listing.slot(step)))) listed -= 1;
  }
  return listed;
}

}  // namespace vextrel
