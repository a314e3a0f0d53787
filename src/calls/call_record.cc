#include "calls/call_record.h"

namespace vextrel {

bool isSkippedCall(const CallRecord& call) {
  return call.logoffTime.empty() || call.badPasswords == 3;
}

}  // namespace vextrel
