/*
 * Runs tables of edge values through roundHalfEven, on both sides of its ties and its limits, and
 * checks floorToInt directly.
 */
#include "text/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/failure_messages.h"
#include "support/catch_failure.h"

namespace vextrel {
namespace {

using testing::failureOf;

TEST(RoundHalfEvenTest, NearestWithTiesToEven) {
  struct Case {
    double value;
    int expected;
  };
  // The limits apply to the rounded result: -32768.5 ties to the even -32768 and passes, while
  // 32767.5, in the next test, ties to 32768 and overflows. The last value is the double just
  // below 0.5; adding 0.5 to it gives 1.0, so rounding by floor(value + 0.5) would return 1.
  const std::vector<Case> cases = {
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {0.5, 0},
      {1.5, 2},
      {-2.5, -2},
      {2.4999999, 2},
      {2.5000001, 3},
      {-2.5000001, -3},
      {0.0, 0},
      {7.0, 7},
      {32767.4, 32767},
      {32766.5, 32766},
      {-32768.5, -32768},
      {-32768.0, -32768},
      {0.49999999999999994, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roundHalfEven(c.value), c.expected) << "value: " << c.value;
  }
}

TEST(RoundHalfEvenTest, OutsideSixteenBitsIsOverflow) {
  const std::vector<double> values = {
      32767.5,
      32768.0,
      -32768.6,
      -32769.0,
      1e300,
      -1e300,
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (double value : values) {
    EXPECT_EQ(failureOf([&] { roundHalfEven(value); }), msg::kOverflow)
        << "value: " << value;
  }
}

TEST(FloorToIntTest, LargestWholeNumberNotAbove) {
  EXPECT_EQ(floorToInt(2.9), 2.0);
  EXPECT_EQ(floorToInt(-0.5), -1.0);
  EXPECT_EQ(floorToInt(5.0), 5.0);
  EXPECT_EQ(floorToInt(-5.0), -5.0);
  // 1e20 is beyond a 64-bit integer, so the result has to stay floating.
  EXPECT_EQ(floorToInt(1e20), 1e20);
  EXPECT_EQ(floorToInt(-40000.5), -40001.0);
}

}  // namespace
}  // namespace vextrel
