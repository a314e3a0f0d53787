/*
 * Checks classifyLine against fixed lines with known answers and against a second, simpler
 * classifier on random lines. That classifier takes its keywords from testing::kLogKeywords, so
 * one test first holds the two tables together entry by entry. Both classifiers must agree on the
 * kind and on the 1-based keyword position, which is 0 when no keyword decides.
 */
#include "logscan/line_kind.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/log_keywords.h"
#include "text/text.h"

namespace vextrel {
namespace {

// The kinds tested one after the other with findText, the slow way.
LineClass classifyOneKindAtATime(std::string_view line) {
  if (line == std::string(40, '*')) return {LineKind::kSeparator, 0};
  // The first table entry found anywhere in the line wins, so the answer rests on the order of the
  // table. In "logged off Loss of carrier detected" kCarrierLoss is tried before kLogoff and gives
  // 12, though "logged off" stands at 1.
  for (const auto& [keyword, kind] : testing::kLogKeywords) {
    const long position = findText(line, keyword);
    if (position != 0) return {kind, position};
  }
  return {};
}

TEST(Keywords, AreTheKeywordsOfTheLogInTheOrderOfTheirKinds) {
  // Ends the test on a mismatch, since the loop uses one index for both tables.
  ASSERT_EQ(kKeywords.size(), testing::kLogKeywords.size());
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    EXPECT_EQ(kKeywords[i].text, testing::kLogKeywords[i].text);
    EXPECT_EQ(kKeywords[i].kind, testing::kLogKeywords[i].kind);
  }
}

TEST(ClassifyLine, TellsEachKindAndWhereItsKeywordStands) {
  struct Case {
    std::string line;
    LineKind kind;
    long position;
  };
  // The stars must be the whole line to make a separator. After 40 stars and a space, "logged on"
  // starts at 42 and decides.
  const std::vector<Case> cases = {
      {std::string(40, '*'), LineKind::kSeparator, 0},
      {std::string(39, '*'), LineKind::kIgnored, 0},
      {std::string(41, '*'), LineKind::kIgnored, 0},
      {std::string(40, '*') + " logged on", LineKind::kLogon, 42},
      {"Moth logged on at 03-07-95 14:05", LineKind::kLogon, 6},
      {"logged on", LineKind::kLogon, 1},
      {"Logged on", LineKind::kIgnored, 0},
      {"  Downloaded file: GAME.ZIP", LineKind::kDownload, 3},
      {"Uploaded file: X", LineKind::kUpload, 1},
      {"Entered message #12", LineKind::kMessage, 1},
      {"NEW USER added", LineKind::kNewUser, 1},
      {"new user added", LineKind::kIgnored, 0},
      {"Loss of carrier detected", LineKind::kCarrierLoss, 1},
      {"Moth logged off at 03-07-95 14:35", LineKind::kLogoff, 6},
      {"Incorrect password attempt", LineKind::kBadPassword, 1},
      {"", LineKind::kIgnored, 0},
      {"logged o", LineKind::kIgnored, 0},
      // Two keywords: the kind that comes first in the order decides.
      {"logged off, then logged on", LineKind::kLogon, 18},
      {"Incorrect password attempt, Downloaded file:", LineKind::kDownload, 29},
      {"logged off Loss of carrier detected", LineKind::kCarrierLoss, 12},
      {"Uploaded file: a, Downloaded file: b", LineKind::kDownload, 19},
      // The first occurrence of the deciding keyword is the one that counts.
      {"x logged off y logged off", LineKind::kLogoff, 3},
      {"a logged on b logged on", LineKind::kLogon, 3},
  };
  for (const Case& c : cases) {
    const LineClass found = classifyLine(c.line);
    EXPECT_EQ(found.kind, c.kind) << c.line;
    EXPECT_EQ(found.keywordPosition, c.position) << c.line;
  }
}

TEST(ClassifyLine, AgreesWithTestingTheKindsOneAfterTheOther) {
  const std::vector<std::string> pieces = {
      "logged on",
      "logged off",
      "Downloaded file:",
      "Uploaded file:",
      "Entered message",
      "NEW USER added",
      "Loss of carrier detected",
      "Incorrect password attempt",
      "logged o",
      "Downloaded",
      "l",
      "L",
      "*",
      " ",
      "x",
      "NEW USER",
      "Incorrect",
      // Pieces of keywords that make the scan stop and look.
      "ogged o",
      "loaded file:",
      "Entered messag",
      "r detected",
      "ed",
      "d ",
      " m",
      "of",
      "de",
      "ct",
  };
  // The fixed seed repeats the same lines on each run with the same standard library.
  std::mt19937 random(20240607);
  std::uniform_int_distribution<std::size_t> pieceOf(0, pieces.size() - 1);
  // Zero pieces give the empty line. Joined pieces can form a keyword across their seam: "Entered
  // messag" and "ed" hold "Entered message". Six pieces never reach 40 stars, so separators are
  // left to the fixed cases.
  std::uniform_int_distribution<int> lengthOf(0, 6);
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    for (int n = lengthOf(random); n > 0; --n) line += pieces[pieceOf(random)];
    const LineClass expected = classifyOneKindAtATime(line);
    const LineClass found = classifyLine(line);
    // Stops at the first line that differs and prints it.
    ASSERT_EQ(found.kind, expected.kind) << line;
    ASSERT_EQ(found.keywordPosition, expected.keywordPosition) << line;
  }
}

}  // namespace
}  // namespace vextrel
