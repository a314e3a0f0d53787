/*
 * Checks the text primitives against literal results, with most of the cases at the edges: empty
 * texts, counts past the end, zero bytes and the longest text. Rejected arguments are gathered in
 * one table at the end, where failureOf turns the end of a run into a message to compare.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "support/catch_failure.h"
#include "support/mid_text.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::midText;
using namespace std::string_literals;

TEST(FindTextTest, FindsFirstPositionOrZero) {
  struct Case {
    std::string haystack;
    std::string needle;
    long expected;
  };
  // An empty needle is found at 1 in "abc" but gives 0 in an empty haystack. The last case has a
  // zero byte inside, so its literals need the s suffix to keep their full length.
  const std::vector<Case> cases = {
      {"logged on as sysop", "logged on", 1},
      {"xlogged on", "logged on", 2},
      {"Logged on", "logged on", 0},
      {"abc", "", 1},
      {"", "", 0},
      {"", "a", 0},
      {"ab", "abc", 0},
      {"abab", "ab", 1},
      {"aab", "ab", 2},
      {"abc", "c", 3},
      {"a\0b"s, "\0b"s, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findText(c.haystack, c.needle), c.expected)
        << c.haystack << " / " << c.needle;
  }
}

TEST(SubTextTest, LeftRightAndMidCutAsAsked) {
  EXPECT_EQ(leftText("abc", 0), "");
  EXPECT_EQ(leftText("abc", 2), "ab");
  EXPECT_EQ(leftText("abc", 10), "abc");
  EXPECT_EQ(rightText("abc", 0), "");
  EXPECT_EQ(rightText("abc", 2), "bc");
  EXPECT_EQ(rightText("abc", 3), "abc");
  EXPECT_EQ(rightText("abc", 10), "abc");
  EXPECT_EQ(midText("abc", 4, 1), "");
  EXPECT_EQ(midText("abc", 3, 5), "c");
  EXPECT_EQ(midText("abcdef", 2, 3), "bcd");
  EXPECT_EQ(midText("abc", 1, 0), "");
  EXPECT_EQ(midText("", 1, 3), "");
  // A start far past the end is no error; it yields an empty text.
  EXPECT_EQ(midText("abc", 100, 0), "");
}

TEST(MakeTextTest, SpacesRepeatAndCharacterCodes) {
  EXPECT_EQ(spaces(0), "");
  EXPECT_EQ(spaces(3), "   ");
  EXPECT_EQ(spaces(kMaxTextLength).size(),
            static_cast<std::size_t>(kMaxTextLength));
  EXPECT_EQ(repeatChar(0, "x"), "");
  EXPECT_EQ(repeatChar(3, "\xCD"), "\xCD\xCD\xCD");
  // Only the first byte is repeated, so the "b" is dropped.
  EXPECT_EQ(repeatChar(2, "ab"), "aa");
}

TEST(CaseAndBlanksTest, LowerByteChangesOnlyTheLettersAToZ) {
  // Counts in an int because a char could not reach 256 to end the loop.
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    const char expected =
        value >= 'A' && value <= 'Z' ? static_cast<char>(value + 32) : byte;
    EXPECT_EQ(lowerByte(byte), expected) << "byte " << value;
  }
}

TEST(CaseAndBlanksTest, LowerTextAndTrimLeading) {
  // The four signs are the ASCII neighbours of A, Z, a and z, so a range check that is off by one
  // changes one of them.
  EXPECT_EQ(lowerText("John DOE @[`{"), "john doe @[`{");
  EXPECT_EQ(lowerText("\x80\x8E\x9A\xA5"),
            "\x80\x8E\x9A\xA5");  // CP437 capitals
  EXPECT_EQ(lowerText("A\0Z"s), "a\0z"s);
  EXPECT_EQ(trimLeading("   "), "");
  EXPECT_EQ(trimLeading("  a b  "), "a b  ");
  // A tab is not a blank here, and it also shields the blank behind it.
  EXPECT_EQ(trimLeading("\t a"), "\t a");
  EXPECT_EQ(trimLeading(""), "");
}

TEST(JoinTextTest, JoinsUpToTheLongestText) {
  EXPECT_EQ(joinText("ab", "cd"), "abcd");
  EXPECT_EQ(joinText("", ""), "");
  // 32767 / 2 is 16383, so half and half + "y" join to exactly 32767 bytes. Two of the longer ones
  // make 32768, one too many.
  const std::string half(kMaxTextLength / 2, 'x');
  EXPECT_EQ(joinText(half, half + "y").size(),
            static_cast<std::size_t>(kMaxTextLength));
  EXPECT_EQ(failureOf([&] { joinText(half + "y", half + "y"); }),
            msg::kIllegalFunctionCall);
}

TEST(TextPrimitivesTest, RejectedArgumentsEndTheRun) {
  // A bad argument is rejected even where the result would be empty anyway: repeatChar(0, "")
  // needs no character, and midText("abc", 5, -1) starts past the end.
  const std::vector<std::function<void()>> rejected = {
      [] { leftText("abc", -1); },
      [] { rightText("abc", -1); },
      [] { midText("abc", 0, 1); },
      [] { midText("abc", 1, -1); },
      [] { midText("abc", 5, -1); },
      [] { spaces(-1); },
      [] { spaces(kMaxTextLength + 1); },
      [] { repeatChar(-1, "x"); },
      [] { repeatChar(1, ""); },
      [] { repeatChar(0, ""); },
      [] { repeatChar(kMaxTextLength + 1, "x"); },
  };
  for (std::size_t i = 0; i < rejected.size(); ++i) {
    EXPECT_EQ(failureOf(rejected[i]), msg::kIllegalFunctionCall)
        << "case " << i;
  }
}

}  // namespace
}  // namespace vextrel
