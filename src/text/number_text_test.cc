#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vextrel {
namespace {

struct TextCase {
  float value;
  std::string expected;
};

TEST(NumberTextTest, FixedAndExponentForms) {
  const std::vector<TextCase> cases = {
      {0.0f, " 0"},
      {7.0f, " 7"},
      {-3.0f, "-3"},
      {1440.0f, " 1440"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0.0000001f, " .0000001"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {0.00000012f, " 1.2E-07"},
      {0.00012345f, " 1.2345E-04"},
      {-0.0f, " 0"},
      {100.0f, " 100"},
      {-1000000.0f, "-1000000"},
      {0.1f, " .1"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {123.456f, " 123.456"},
      {-12.75f, "-12.75"},
      {0.001f, " .001"},
      {0.0000012f, " .0000012"},
      {123456.7f, " 123456.7"},
      {99999992.0f, " 9.999999E+07"},
      {150000000000000000000.0f, " 1.5E+20"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {1.5e-10f, " 1.5E-10"},
      // Not whole, though as near to whole as a float below ten million
      // can be.
      {8388607.5f, " 8388608"},
      {-2.5f, "-2.5"},
      {4999999.5f, " 5000000"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(numberText(c.value), c.expected) << "value: " << c.value;
  }
}

TEST(NumberTextTest, WholeNumbersBelowTenMillionArePlainDigits) {
  std::mt19937 random(1995);
  std::uniform_int_distribution<long> wholeNumber(-9999999, 9999999);
  for (int i = 0; i < 20000; ++i) {
    const long whole = i < 100 ? i - 50 : wholeNumber(random);
    const std::string digits = std::to_string(whole < 0 ? -whole : whole);
    EXPECT_EQ(numberText(static_cast<float>(whole)),
              (whole < 0 ? "-" : " ") + digits)
        << whole;
  }
}

TEST(NumberTextTest, RoundingCarriesIntoTheNextDigit) {
  // Just below 2 and just below 16: eighth digits 8 and 9 carry all the way.
  EXPECT_EQ(numberText(std::nextafter(2.0f, 0.0f)), " 2");
  EXPECT_EQ(numberText(std::nextafter(16.0f, 0.0f)), " 16");
  // The single nearest to 0.0001 lies below it (9.9999997E-05): the carry
  // out of the first digit raises the exponent.
  EXPECT_EQ(numberText(0.0001f), " .0001");
  // An eighth digit below 5 is simply cut.
  EXPECT_EQ(numberText(std::nextafter(1.0f, 0.0f)), " .9999999");
}

TEST(NumberTextTest, NonFiniteValuesStillGiveAText) {
  EXPECT_EQ(numberText(std::numeric_limits<float>::infinity()), " INF");
  EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(numberText(std::numeric_limits<float>::quiet_NaN()), " NAN");
}

TEST(PrintedNumberTest, AddsOneBlank) {
  EXPECT_EQ(printedNumber(12.0f), " 12 ");
  EXPECT_EQ(printedNumber(-3.0f), "-3 ");
  EXPECT_EQ(printedNumber(0.0f), " 0 ");
}

}  // namespace
}  // namespace vextrel
