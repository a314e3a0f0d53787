/*
 * Compares dateText with literal dates and checks the shape of the text for today, whose value
 * changes from day to day.
 */
#include "text/today.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/today_text.h"

namespace vextrel {
namespace {

TEST(DateTextTest, MonthDayYearWithLeadingZeros) {
  struct Case {
    CalendarDate date;
    Text expected;
  };
  // The dates are given year first, the texts month first.
  const std::vector<Case> cases = {
      {{1994, 1, 5}, "01-05-1994"},   {{1995, 3, 7}, "03-07-1995"},
      {{2005, 3, 7}, "03-07-2005"},   {{1980, 12, 31}, "12-31-1980"},
      {{2099, 10, 10}, "10-10-2099"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dateText(c.date), c.expected);
  }
}

TEST(TodayTextTest, HasTheDateShape) {
  const Text today = testing::todayText();
  // Stops the test on a wrong length, before the bytes are indexed.
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[2], '-');
  EXPECT_EQ(today[5], '-');
}

}  // namespace
}  // namespace vextrel
