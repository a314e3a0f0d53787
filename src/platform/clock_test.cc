#include "platform/clock.h"

#include <gtest/gtest.h>

namespace vextrel {
namespace {

TEST(DayClockTest, GivesTodaysDateEveryTimeItIsAsked) {
  DayClock clock;
  for (int i = 0; i < 3; ++i) {
    const CalendarDate before = today();
    const CalendarDate date = clock.today();
    const CalendarDate after = today();
    // Midnight may pass between the reads, but not twice.
    EXPECT_TRUE(date == before || date == after);
    EXPECT_GE(date.year, 1970);
    EXPECT_GE(date.month, 1);
    EXPECT_LE(date.month, 12);
    EXPECT_GE(date.day, 1);
    EXPECT_LE(date.day, 31);
  }
}

TEST(DayClockTest, TellsWhenTheDateChanged) {
  DayClock clock;
  const CalendarDate before = today();
  EXPECT_TRUE(clock.dateChanged()) << "the first read";
  CalendarDate last = clock.date();
  EXPECT_TRUE(last == before || last == today());
  for (int i = 0; i < 1000; ++i) {
    const bool changed = clock.dateChanged();
    // Midnight may pass between the reads: the date then changes once.
    EXPECT_EQ(changed, !(clock.date() == last));
    last = clock.date();
  }
}

}  // namespace
}  // namespace vextrel
