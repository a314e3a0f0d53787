/*
 * Checks the skip rule and the bulk addition to counters on tables of cases, taking a plain loop
 * of single-precision additions as the measure for the second.
 */
#include "calls/call_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vextrel {
namespace {

TEST(IsSkippedCall, SkipsCallsWithoutLogoffOrWithExactlyThreeBadPasswords) {
  struct Case {
    const char* logoffTime;
    float badPasswords;
    bool skipped;
  };
  // The password count must equal 3, so 3.5 and 4 are not skipped, and a logoff time of one space
  // counts as present.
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

TEST(AddedToCount, GivesWhatAddingOneAtATimeGives) {
  struct Case {
    float count;
    std::uint64_t more;
  };
  // From 16777000, adding 215, 216 and 217 ends just below, at and past 2^24.
  const std::vector<Case> cases = {
      {0, 0},          {0, 1},          {3, 5},         {16777000, 215},
      {16777000, 216}, {16777000, 217}, {16777215, 1},  {16777215, 2},
      {16777216, 1},   {16777216, 0},   {16777200, 40},
  };
  for (const Case& c : cases) {
    float oneAtATime = c.count;
    for (std::uint64_t i = 0; i < c.more; ++i) oneAtATime += 1;
    EXPECT_EQ(addedToCount(c.count, c.more), oneAtATime)
        << c.count << " + " << c.more;
  }
  // Far too many steps for the loop above, so the limit is written out.
  EXPECT_EQ(addedToCount(5, std::uint64_t{1} << 40), 16777216.0f);
}

}  // namespace
}  // namespace vextrel
