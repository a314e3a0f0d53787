#include "calls/call_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace vextrel {
namespace {

TEST(IsSkippedCall, SkipsCallsWithoutLogoffOrWithExactlyThreeBadPasswords) {
  struct Case {
    const char* logoffTime;
    float badPasswords;
    bool skipped;
  };
  const std::vector<Case> cases = {
      {"", 0, true},          {"", 2, true},      {"10:30", 0, false},
      {"10:30", 2, false},    {"10:30", 3, true}, {"10:30", 4, false},
      {"10:30", 3.5f, false}, {" ", 0, false},
  };
  for (const Case& c : cases) {
    CallRecord call;
    call.logoffTime = c.logoffTime;
    call.badPasswords = c.badPasswords;
    EXPECT_EQ(isSkippedCall(call), c.skipped)
        << "logoff \"" << c.logoffTime << "\", bad passwords "
        << c.badPasswords;
  }
}

}  // namespace
}  // namespace vextrel
