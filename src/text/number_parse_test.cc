/*
 * Holds parseNumber to tables of texts and exact doubles, and readNumber to the failing texts and
 * one good one. The value tests share expectValues, which prints the text of a row that differs
 * and goes on to the next. Failing texts go through both functions, since one ends the run where
 * the other reports the same message. Random bytes at the end cover combinations the tables do not
 * list.
 */
#include "text/number_parse.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "support/catch_failure.h"

namespace vextrel {
namespace {

using testing::failureOf;

struct ValueCase {
  std::string text;
  double expected;
};

void expectValues(const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    // The comparison is exact, so a result one double away from the nearest fails. 0 and -0
    // compare equal, so the "-0" row says nothing about the sign of zero.
    EXPECT_EQ(parseNumber(c.text), c.expected) << "text: " << c.text;
  }
}

// The number ends before the first character that cannot continue it: "1.2.3" stops at the second
// point and gives 1.2. An exponent letter without digits after it is dropped, so "1E+" is 1.
TEST(ParseNumberTest, DecimalNumbersAtTheStartOfTheText) {
  expectValues({
      {"123", 123},     {"  42abc", 42}, {"12:30", 12},    {"-7", -7},
      {"1.5E3", 1500},  {"abc", 0},      {":5", 0},        {"", 0},
      {"09", 9},        {" 25", 25},     {"25 calls", 25}, {"+3", 3},
      {".5", 0.5},      {"5.", 5},       {"+.25", 0.25},   {"1.2.3", 1.2},
      {"-", 0},         {".", 0},        {"1.5d2", 150},   {"2e-1", 0.2},
      {"1E", 1},        {"1E+", 1},      {"3e2x", 300},    {"0.000", 0},
      {"0001.50", 1.5}, {"-0", 0},       {"10", 10},
  });
}

TEST(ParseNumberTest, BlanksAreSkippedInsideTheNumber) {
  // The last text is written as two literals because a hex escape takes every hex digit that
  // follows: in one literal the 2 would become part of the escape.
  expectValues({
      {"2 5", 25},
      {"1\t2\n3\r4", 1234},
      {"\n\t 7", 7},
      {"- 5", -5},
      {"1 . 5", 1.5},
      {"1 E 2", 100},
      {"1e - 2", 0.01},
      {"\r5", 5},
      {"1\x0b"
       "2",
       1},  // a vertical tab is no blank
  });
}

TEST(ParseNumberTest, NearestDoubleFromEighteenSignificantDigits) {
  // 1e18 and 1e18 + 128 are neighbouring doubles. The nineteenth digit
  // counts only as a place, so ...065 is read as ...060, nearer to 1e18.
  expectValues({
      {"1000000000000000065", 1e18},
      {"1000000000000000070", 1e18 + 128},
      {"0.1", 0.1},
      {"123456789012345678", 123456789012345678.0},
      {"0.000000000000000000000000000001", 1e-30},
      {"1.7976931348623157E308", DBL_MAX},
      {"4.9e-324", 4.9e-324},
      {"1e-400", 0},
      {"0e99999", 0},
      {"1E-99999999999999999999999999", 0},
  });
}

TEST(ParseNumberTest, OnlyTheFirst255CharactersOfTheNumberCount) {
  // The text stands for 1E299, but its first 255 characters are the 1 and 254 zeros, hence 1e254.
  EXPECT_EQ(parseNumber("1" + std::string(299, '0')), 1e254);
  // Blanks before the number do not use up the 255: with 100 of them in front, the 1 and all 254
  // zeros still count.
  EXPECT_EQ(parseNumber(std::string(100, ' ') + "1" + std::string(254, '0')),
            1e254);
  EXPECT_EQ(parseNumber("." + std::string(300, '0') + "1"), 0);
  // The 7 is character 256 and is lost, while one zero fewer makes it character 255 and it counts.
  EXPECT_EQ(parseNumber(std::string(255, '0') + "7"), 0);
  EXPECT_EQ(parseNumber(std::string(254, '0') + "7"), 7);
}

TEST(ParseNumberTest, HexadecimalAndOctalForms) {
  // Without a mark, up to FFFF is taken as a signed 16-bit number (&H8000 is -32768) and beyond
  // that as a signed 32-bit one (&HFFFFFFFF is -1). A "&" mark keeps &HFFFF at 65535. No letter
  // means octal, so "&17" is 15 and "&8" has no valid digit. Blanks are skipped before the "&" but
  // not after it.
  expectValues({
      {"&H20", 32},       {"&hff", 255},      {"&HfF", 255},
      {"&HFFFF", -1},     {"&H8000", -32768}, {"&H7FFF", 32767},
      {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&H80000000", -2147483648.0},
      {"&HFFFF&", 65535}, {"&H10&", 16},      {"&O17", 15},
      {"&o17", 15},       {"&17", 15},        {"&8", 0},
      {"&H", 0},          {"&", 0},           {"& H20", 0},
      {"&H 20", 0},       {"&H-1", -1},       {"&H1G", 1},
      {"  &H20", 32},     {"&HFFFF%", -1},    {"&H00000000000000000001", 1},
  });
}

TEST(ParseNumberTest, MarksAfterTheNumber) {
  // The sign counts before the range is checked: "-32768%" fits, though "32768%" is a type
  // mismatch.
  expectValues({
      {"12%", 12},
      {"12 %", 12},
      {"-32768%", -32768},
      {"32767%", 32767},
      {"2147483647&", 2147483647.0},
      {"-2147483648&", -2147483648.0},
      {"12!", 12},
      {"12.5!", 12.5},
      {"1E2#", 100},
      {"%", 0},
  });
}

TEST(ParseNumberTest, FailuresEndTheRun) {
  struct FailureCase {
    std::string text;
    std::string_view message;
  };
  // A point or an exponent is enough to refuse "%", even when the value is whole, as in "1E2%" and
  // "1.%". &H100000000 needs 33 bits and overflows without any mark.
  const std::vector<FailureCase> cases = {
      {"1.5%", msg::kTypeMismatch},
      {"1E2%", msg::kTypeMismatch},
      {"1.%", msg::kTypeMismatch},
      {"32768%", msg::kTypeMismatch},
      {"-32769%", msg::kTypeMismatch},
      {"2147483648&", msg::kTypeMismatch},
      {"1.5&", msg::kTypeMismatch},
      {"&H10000%", msg::kTypeMismatch},
      {"1E400", msg::kOverflow},
      {"-1E400", msg::kOverflow},
      {"1.8E308", msg::kOverflow},
      {"1E99999999999999999999999999", msg::kOverflow},
      {"&H100000000", msg::kOverflow},
      {"&O77777777777777777777777777", msg::kOverflow},
  };
  for (const FailureCase& c : cases) {
    EXPECT_EQ(failureOf([&] { parseNumber(c.text); }), c.message)
        << "text: " << c.text;
    // Read without ending the run, the same failure is reported instead.
    const NumberReading reading = readNumber(c.text);
    EXPECT_EQ(reading.failure, c.message) << "text: " << c.text;
    EXPECT_EQ(reading.value, 0) << "text: " << c.text;
  }
  const NumberReading parsed = readNumber(" 2 5 calls");
  EXPECT_EQ(parsed.value, 25);
  EXPECT_TRUE(parsed.failure.empty());
}

TEST(ParseNumberTest, AnyBytesGiveANumberOrAKnownFailure) {
  std::mt19937 random(1993);
  // Three characters in four come from this set, so that many texts get past their first character
  // and reach the exponent, mark and "&" paths. The fixed seed repeats the same texts in every
  // run.
  const std::string alphabet = "0123456789+-.eEdDhHoO&%!# \t\r\n\x1a\x80xF";
  for (int round = 0; round < 20000; ++round) {
    // Lengths run from 0 to 299, on both sides of the 255-character limit.
    std::string text(random() % 300, ' ');
    for (char& c : text) {
      c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                            : alphabet[random() % alphabet.size()];
    }
    try {
      EXPECT_FALSE(std::isnan(parseNumber(text)));
    } catch (const Failure& failure) {
      // These two messages are the only failures accepted; an exception of another type is not
      // caught here and fails the test.
      EXPECT_TRUE(failure.message() == msg::kOverflow ||
                  failure.message() == msg::kTypeMismatch)
          << failure.message();
    }
  }
}

}  // namespace
}  // namespace vextrel
