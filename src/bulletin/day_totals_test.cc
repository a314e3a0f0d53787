/*
 * Checks the day's sums on small call tables built by hand. The first two tests cover the split
 * into hours and minutes and an empty day; the fixture then mixes finished and unfinished calls
 * with activity in slot 0, computes the totals once in its constructor and lets its tests read
 * them.
 */
#include "bulletin/day_totals.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "calls/call_table.h"
#include "support/example_day.h"

namespace vextrel {
namespace {

using testing::addCall;

TEST(DayTotalsTest, SplitsTheMinutesIntoWholeHoursRoundedDown) {
  struct Case {
    std::vector<float> minutesOfCalls;
    float hours;
    float minutes;
  };
  // The calls' minutes are added before the split: 112 + 23 = 135 gives 2 hours and 15 minutes. A
  // fraction stays in the minutes, and a negative sum rounds down to -1 hour with 30 minutes left.
  const std::vector<Case> cases = {
      {{}, 0, 0},         {{59}, 0, 59},   {{60}, 1, 0},
      {{112, 23}, 2, 15}, {{-30}, -1, 30}, {{90.5f}, 1, 30.5f},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    CallTable table(8);
    for (float minutes : c.minutesOfCalls) {
      addCall(table, "Caller", "10:00", "11:00").minutesOnline = minutes;
    }
    DayTotals totals;
    computeDayTotals(table, Listing("0", table.callCount()), totals);
    EXPECT_EQ(totals.hours, c.hours);
    EXPECT_EQ(totals.minutes, c.minutes);
  }
}

TEST(DayTotalsTest, NoCallsLeavesEveryFigureAtZero) {
  CallTable table(0);
  DayTotals totals;
  computeDayTotals(table, Listing("0", table.callCount()), totals);
  EXPECT_EQ(totals.totalMinutes, 0);
  EXPECT_EQ(totals.totalDownloads, 0);
  EXPECT_EQ(totals.totalCarrierDrops, 0);
  EXPECT_EQ(totals.hours, 0);
  EXPECT_EQ(totals.minutes, 0);
  EXPECT_EQ(totals.listedCalls, 0);
}

// Slot 0 holds activity from before today's first call; the second call never
// logged off, so it keeps its counters but loses its minutes.
class DayTotalsOfSkippedCallsTest : public ::testing::Test {
 protected:
  DayTotalsOfSkippedCallsTest() {
    // The sums start at slot 1, so a 500 in any result would betray this slot.
    CallRecord& beforeToday = table_.slot(0);
    beforeToday.minutesOnline = 500;
    beforeToday.downloads = 500;
    beforeToday.carrierDrops = 500;

    CallRecord& finished = addCall(table_, "Ann", "09:00", "09:30");
    finished.minutesOnline = 30;
    finished.downloads = 2;
    finished.uploads = 1;
    finished.messages = 5;

    // Appended without a logoff time, which makes it a skipped call.
    CallRecord& unfinished = table_.appendCall("Bob", "10:00");
    unfinished.minutesOnline = 40;
    unfinished.downloads = 4;
    unfinished.uploads = 3;
    unfinished.messages = 1;
    unfinished.newUsers = 1;
    unfinished.carrierDrops = 1;

    addCall(table_, "Cy", "11:00", "11:10").minutesOnline = 10;

    // Must come before the totals, which add up minutesOnline without asking whether a call is
    // skipped; otherwise Bob's 40 minutes would count.
    zeroSkippedMinutes(table_);
    computeDayTotals(table_, Listing("0", table_.callCount()), totals_);
  }

  CallTable table_{8};
  DayTotals totals_;
};

TEST_F(DayTotalsOfSkippedCallsTest,
       SkippedCallsCountTheirActivityButNoMinutes) {
  // Ann's 30 and Cy's 10 minutes, whereas the downloads are Ann's 2 and Bob's 4.
  EXPECT_EQ(totals_.totalMinutes, 40);
  EXPECT_EQ(totals_.totalDownloads, 6);
  EXPECT_EQ(totals_.totalUploads, 4);
  EXPECT_EQ(totals_.totalMessages, 6);
  EXPECT_EQ(totals_.totalNewUsers, 1);
  EXPECT_EQ(totals_.totalCarrierDrops, 1);
}

TEST_F(DayTotalsOfSkippedCallsTest, ListedCallsLeaveOutTheSkippedCalls) {
  // Three calls, less Bob's.
  EXPECT_EQ(totals_.listedCalls, 2);
}

}  // namespace
}  // namespace vextrel
