#include "run/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/failure_messages.h"
#include "support/catch_failure.h"
#include "support/memory_streams.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::StringSource;

Settings settingsOf(const std::string& bytes) {
  StringSource source(bytes);
  LineReader reader(source);
  return readSettingsFrom(reader);
}

// The ninth line has no line end, so the end of the file must close it. The blanks around the
// header and the tab before the footer show that nothing is trimmed.
const char kNineLines[] =
    "one\r\ntwo\r\nC:\\BBS\\\r\nC:\\LOGS\\\r\nC:\\BBS\\TODAY\r\n"
    " Header \r\n\tFooter\r\n25\r\n10";

TEST(SettingsTest, NineLinesByPositionExactlyAsWritten) {
  const Settings settings = settingsOf(kNineLines);
  EXPECT_EQ(settings.settingsLine1, "one");
  EXPECT_EQ(settings.settingsLine2, "two");
  EXPECT_EQ(settings.userFileDir, "C:\\BBS\\");
  EXPECT_EQ(settings.logFileDir, "C:\\LOGS\\");
  EXPECT_EQ(settings.outputBase, "C:\\BBS\\TODAY");
  EXPECT_EQ(settings.headerLine, " Header ");
  EXPECT_EQ(settings.footerLine, "\tFooter");
  EXPECT_EQ(settings.maxCallsLine, "25");
  EXPECT_EQ(settings.lastCallers, "10");
}

TEST(SettingsTest, CrAloneAndCrLfAreReadAlike) {
  const Settings settings = settingsOf("a\rb\r\nc\rd\re\rf\rg\r8\r9\r");
  EXPECT_EQ(settings.settingsLine1, "a");
  EXPECT_EQ(settings.settingsLine2, "b");
  EXPECT_EQ(settings.footerLine, "g");
  EXPECT_EQ(settings.lastCallers, "9");
}

TEST(SettingsTest, LinesAfterTheNinthAreNeverRead) {
  // A line far too long for a text would end the run if it were read.
  const Settings settings =
      settingsOf(std::string(kNineLines) + "\r\n" + std::string(40000, 'x'));
  EXPECT_EQ(settings.lastCallers, "10");
}

TEST(SettingsTest, FewerThanNineLinesIsInputPastEnd) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"eight lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"},
      {"LF line ends make one line", "1\n2\n3\n4\n5\n6\n7\n8\n9\n"},
      {"Ctrl-Z before the ninth line",
       std::string("1\r\n2\r\n3\r\n4\r\n5\x1A\r\n6\r\n7\r\n8\r\n9\r\n")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { settingsOf(c.bytes); }), msg::kInputPastEnd)
        << c.name;
  }
}

// Blanks within a number are skipped, text after it is ignored, and text without a number gives 0.
// The value 2.5 stays unrounded here.
TEST(SettingsTest, MaxCallsIsLineEightInSinglePrecision) {
  const struct {
    const char* line;
    float expected;
  } cases[] = {
      {"25", 25},   {" 25", 25}, {"2 5", 25}, {"25 calls", 25}, {"2.5", 2.5f},
      {"&H20", 32}, {"abc", 0},  {"", 0},     {"0.1", 0.1f},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.maxCallsLine = c.line;
    EXPECT_EQ(maxCalls(settings), c.expected) << c.line;
  }
}

TEST(SettingsTest, MaxCallsBeyondSinglePrecisionIsInfinite) {
  Settings settings;
  settings.maxCallsLine = "1E39";
  EXPECT_EQ(maxCalls(settings), std::numeric_limits<float>::infinity());
  // Unlike the words in "25 calls", this ending is not ignored but refused.
  settings.maxCallsLine = "1.5%";
  EXPECT_EQ(failureOf([&] { maxCalls(settings); }), msg::kTypeMismatch);
}

}  // namespace
}  // namespace vextrel
