#include "calls/scan_today.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vextrel {
namespace {

TEST(TodayAsLogDate, HoldsTheDatesOfTodayWhateverStandsBetweenTheirDigits) {
  struct Case {
    std::string_view today;
    std::string_view dateBytes;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"03-07-1995", "03-07-95", true},
      {"03-07-1995", "03/07/95", true},
      {"03-07-1995", "03x07y95", true},
      {"03-07-1995", "03-08-95", false},
      {"03-07-1995", "04-07-95", false},
      {"03-07-1995", "03-07-96", false},
      {"03-07-1995", " 3-07-95", false},
      // A date cut by the end of its line is compared piece by piece.
      {"03-07-1995", "03-07-9", false},
      {"03-07-1995", "", false},
      // The century of today is not compared: the log gives none.
      {"03-07-2095", "03-07-95", true},
      // A today that is not a whole date holds no whole date.
      {"3-7-1995", "3-7-95", false},
  };
  for (const Case& c : cases) {
    TodayAsLogDate today;
    today.take(c.today);
    EXPECT_EQ(today.holds(c.dateBytes), c.holds)
        << "today " << c.today << ", date \"" << c.dateBytes << "\"";
  }
}

TEST(TodayAsLogDate, TakesANewDateInPlaceOfTheOneBefore) {
  TodayAsLogDate today;
  today.take("12-31-1999");
  EXPECT_TRUE(today.holds("12-31-99"));
  today.take("01-01-2000");
  EXPECT_FALSE(today.holds("12-31-99"));
  EXPECT_TRUE(today.holds("01-01-00"));
}

TEST(ScanToday, AsksItsSourceAtEachRead) {
  int asked = 0;
  const TodaySource source = [&asked]() -> std::string_view {
    ++asked;
    return asked < 3 ? "03-07-1995" : "03-08-1995";
  };
  ScanToday scanToday(source);
  EXPECT_TRUE(scanToday.now().holds("03-07-95"));
  EXPECT_TRUE(scanToday.now().holds("03-07-95"));
  EXPECT_TRUE(scanToday.now().holds("03-08-95"));
  EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace vextrel
