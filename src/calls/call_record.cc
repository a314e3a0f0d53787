/*
 * Decides which calls are skipped and adds to call counters in bulk.
 */
#include "calls/call_record.h"

#include <algorithm>

namespace vextrel {

bool isSkippedCall(const CallRecord& call) {
  return call.logoffTime.empty() || call.badPasswords == 3;
}

float addedToCount(float count, std::uint64_t more) {
  constexpr double kLastCount = 16777216;
  // Summed in double, which stays exact up to the limit.
  return static_cast<float>(std::min(
      static_cast<double>(count) + static_cast<double>(more), kLastCount));
}

}  // namespace vextrel
