/*
 * Checks the count-down of the listed calls from its first i, through the slots it visits, to the
 * count of listed calls that is left. Tables of settings give worked results, and a sweep compares
 * slot() and steps() with a plain loop written out here. Since that loop takes its start from
 * Listing itself, the sweep proves only the stepping and rounding; the starts rest on the first
 * test. The last tests cover the setting's text and the counts that fail to parse.
 */
#include "bulletin/listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/catch_failure.h"
#include "support/example_day.h"

namespace vextrel {
namespace {

TEST(ListingTest, StartsTheCountDownOfTheListedCalls) {
  struct Case {
    std::string_view lastCallers;
    std::size_t callCount;
    float start;
  };
  // "10" of 15 calls starts at 10 - 1 = 9, while "10" of 4 is held to 4 - 1 = 3. "00" is not the
  // text "0", so it is parsed as a count of 0 and starts at -1, which lists nothing.
  const std::vector<Case> cases = {
      {"0", 5, 4},    {"0", 0, -1},  {"10", 4, 3},     {"10", 15, 9},
      {"5", 5, 4},    {"00", 5, -1}, {" 0", 5, -1},    {"0 ", 5, -1},
      {"abc", 5, -1}, {"", 5, -1},   {"2.5", 5, 1.5f}, {"-3", 5, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lastCallers) + " of " +
                 std::to_string(c.callCount));
    EXPECT_EQ(Listing(c.lastCallers, c.callCount).start(), c.start);
  }
}

// The slots `listing` visits, in order.
std::vector<std::size_t> slotsOf(const Listing& listing) {
  std::vector<std::size_t> slots;
  // steps() ends the run for a count that did not parse, so this helper suits only settings that
  // parse.
  for (std::size_t step = 0; step < listing.steps(); ++step) {
    slots.push_back(listing.slot(step));
  }
  return slots;
}

TEST(ListingTest, VisitsTheSlotsOfTheCountDown) {
  struct Case {
    std::string_view lastCallers;
    std::size_t callCount;
    std::vector<std::size_t> slots;
  };
  // "2.7" of 5 starts at 1.7, so i is 1.7 and then 0.7: 5 - 1.7 = 3.3 goes to slot 3 and 4.3 to
  // slot 4.
  const std::vector<Case> cases = {
      {"0", 5, {1, 2, 3, 4, 5}},
      {"0", 0, {}},
      {"3", 5, {3, 4, 5}},
      {"10", 4, {1, 2, 3, 4}},
      {"5", 5, {1, 2, 3, 4, 5}},
      {"1", 1, {1}},
      {"2.5", 5, {4, 4}},     // 4.5 goes to the even 4
      {"3.5", 5, {2, 4, 4}},  // 2.5, 3.5 and 4.5
      {"2.7", 5, {3, 4}},
      {"-3", 5, {}},
      {"abc", 5, {}},
      {"00", 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lastCallers) + " of " +
                 std::to_string(c.callCount));
    EXPECT_EQ(slotsOf(Listing(c.lastCallers, c.callCount)), c.slots);
  }
}

// The count-down itself, in single precision: i from the start down by 1
// while i >= 0, slot roundHalfEven(callCount - i).
std::vector<std::size_t> countDown(std::string_view lastCallers,
                                   std::size_t callCount) {
  const float calls = static_cast<float>(callCount);
  std::vector<std::size_t> slots;
  // Subtracts 1 from i each time round, where slot() subtracts the whole step from the start; the
  // two must give the same i.
  for (float i = Listing(lastCallers, callCount).start(); i >= 0; i -= 1) {
    slots.push_back(static_cast<std::size_t>(
        std::nearbyint(static_cast<double>(calls) - i)));
  }
  return slots;
}

TEST(ListingTest, AgreesWithTheCountDownForFractionalCounts) {
  for (std::size_t callCount = 0; callCount <= 40; ++callCount) {
    for (int hundredths = -150; hundredths <= 4500; hundredths += 5) {
      // Six decimals are written, so zero becomes "0.000000" and counts as no calls, not as the
      // "0" that lists all. The counts run from -1.5 to 45, past the largest call count of 40.
      const std::string lastCallers = std::to_string(hundredths / 100.0);
      SCOPED_TRACE(lastCallers + " of " + std::to_string(callCount));
      ASSERT_EQ(slotsOf(Listing(lastCallers, callCount)),
                countDown(lastCallers, callCount));
    }
  }
}

TEST(ListingTest, LowersTheCallCountForEachVisitToASkippedCall) {
  struct Case {
    std::string_view lastCallers;
    float listed;
  };
  // Five calls; calls 2 and 4 never logged off.
  const std::vector<Case> cases = {
      {"0", 3},    // both skipped calls are visited
      {"2", 4},    // calls 4 and 5
      {"1", 5},    // call 5 only
      {"2.5", 3},  // call 4 twice
      {"abc", 5},  // nothing is visited
  };
  CallTable table(8);
  for (int number = 1; number <= 5; ++number) {
    // An empty logoff time makes the even-numbered calls the skipped ones.
    testing::addCall(table, "Caller " + std::to_string(number), "10:00",
                     number % 2 == 0 ? "" : "10:05");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastCallers);
    // For "2.5" both steps land on slot 4, so the one skipped call is taken off twice: 5 - 2 = 3.
    EXPECT_EQ(Listing(c.lastCallers, table.callCount()).listedCalls(table),
              c.listed);
  }
}

TEST(ListingTest, KeepsTheSettingAsWrittenAndTestsForZeroOnce) {
  for (std::string_view lastCallers : {"0", "00", " 0", "0 ", "", " 5"}) {
    // The brackets make leading and trailing blanks visible in a failure message.
    SCOPED_TRACE("[" + std::string(lastCallers) + "]");
    const Listing listing(lastCallers, 3);
    EXPECT_EQ(listing.lastCallers(), lastCallers);
    // The text is compared, not the number, so "00" and " 0" do not list all calls.
    EXPECT_EQ(listing.listsAllCalls(), lastCallers == "0");
  }
}

// A count that does not parse is no failure until the count is needed: the
// listing is settled before the bulletin that first needs it is opened.
TEST(ListingTest, ACountThatDoesNotParseFailsOnlyWhereItIsNeeded) {
  struct Case {
    std::string_view lastCallers;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"1E400", "Overflow"},       {"-1D999", "Overflow"},
      {"&H123456789", "Overflow"}, {"1.5%", "Type mismatch"},
      {"40000%", "Type mismatch"}, {"3E3&", "Type mismatch"},
  };
  CallTable table(8);
  for (int number = 1; number <= 5; ++number) {
    testing::addCall(table, "Caller", "10:00", number == 3 ? "" : "10:05");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastCallers);
    const Listing listing(c.lastCallers, table.callCount());
    EXPECT_TRUE(listing.failsAtCount());
    // Call 3 is a skipped one, yet the count stays 5: without a parsed count the listing has no
    // steps and visits nothing.
    EXPECT_EQ(listing.listedCalls(table), 5);
    EXPECT_EQ(listing.lastCallers(), c.lastCallers);
    // The message kept since construction comes out only here, after the other members have
    // answered normally.
    EXPECT_EQ(testing::failureOf([&] { listing.steps(); }), c.message);
  }
  // A "%" suffix alone is no failure: 12 is above 5 calls, so the start is 4 and the steps are 5.
  EXPECT_FALSE(Listing("12%", 5).failsAtCount());
  EXPECT_EQ(Listing("12%", 5).steps(), 5u);
}

}  // namespace
}  // namespace vextrel
