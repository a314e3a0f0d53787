/*
 * Checks the layout on bulletins written to memory. The fixture's plain() and colour() send day_
 * and totals_ through writeBulletin() into a string, and WrittenBulletin splits that string into
 * lines and finds the title, rows, activity line and totals line by their distance from the top or
 * the end. A test changes day_ first and writes afterwards. totals_ starts at zero and does not
 * follow day_, so a test that depends on the figures must assign day_.totals() to it, or set its
 * fields, before it writes.
 */
#include "bulletin/layout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bulletin/bulletin_output.h"
#include "bulletin/palette.h"
#include "support/catch_failure.h"
#include "support/example_day.h"
#include "support/memory_streams.h"
#include "text/line_writer.h"

namespace vextrel {
namespace {

using testing::addCall;
using testing::kBlankLine;
using testing::kRule;

// Spelled out here and not read from colourPalette(), so that a changed palette colour makes the
// expected row differ.
constexpr std::string_view kCyan = "\x1B[36m";
constexpr std::string_view kWhite = "\x1B[37m";
constexpr std::string_view kRed = "\x1B[31m";

TEST(TitleWidthTest, CentresTheTitleOnTheLine) {
  struct Case {
    std::string_view boardName;
    std::string_view lastCallers;
    long width;
    long indent;
  };
  // The width is the board name plus 42, or plus 39 and the trimmed count. "Example Board" has 13
  // characters: 55 leaves 23 columns, and half of that, 11.5, rounds to 12; 53 leaves 25, and 12.5
  // rounds to 12 as well, since halves go to the even neighbour. From 79 on the indent is zero and
  // not negative.
  const std::vector<Case> cases = {
      {"Example Board", "0", 55, 12},
      {"Example Board", "5", 53, 12},
      {"The Quiet Lantern", "0", 59, 10},
      {"The Quiet Lantern", "5", 57, 10},
      {"Example Board", "   5", 53, 12},  // only the trimmed count is counted
      {"Example Board", "", 52, 13},
      {"Lantern Hill Readers and Writers Club", "0", 79, 0},
      {"Lantern Hill Readers and Writers Clubs", "0", 80, 0},
      {"Lantern Hill Readers and Writers Clubs", "12345", 82, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.boardName) + " / " + std::string(c.lastCallers));
    // The listing is given no calls, as the width depends on the text of lastCallers alone.
    const long width = titleWidth(c.boardName, Listing(c.lastCallers, 0));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(titleIndent(width), c.indent);
  }
}

// A bulletin written to memory, split at its line ends.
struct WrittenBulletin {
  // Splits at each CR LF and expects nothing after the last one, so a bulletin cut off inside a
  // line fails here already.
  explicit WrittenBulletin(const std::string& bytes) {
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != bytes.npos;
         start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
    }
    EXPECT_EQ(start, bytes.size()) << "the last line has no line end";
  }

  // The third line, after the header line and a rule.
  const std::string& title() const { return lines.at(2); }
  // The lines between the rule under the column header and the blank line.
  std::vector<std::string> rows() const {
    // Seven lines stand above the rows and seven below them, so the bulletin must be complete:
    // with fewer than 14 lines the range would be invalid.
    return {lines.begin() + 7, lines.end() - 7};
  }
  // Counted from the end, as the number of rows varies; below it come a rule, the totals line, a
  // rule, the credit line and the footer line.
  const std::string& activityLine() const { return lines.at(lines.size() - 6); }
  const std::string& totalsLine() const { return lines.at(lines.size() - 4); }

  std::vector<std::string> lines;
};

// Takes the path of a real bulletin file, BulletinBytes over a LineWriter, with a string in place
// of the file.
std::string bulletinBytes(const BulletinData& data, const Palette& palette,
                          const DayTotals& totals) {
  testing::StringSink sink;
  LineWriter out(sink);
  BulletinBytes bytes(out);
  writeBulletin(bytes, data, palette, totals);
  // Moves what the writer still holds into the sink before the sink is read.
  out.flush();
  return sink.bytes();
}

// `bytes` without its SGR sequences.
std::string withoutSequences(const std::string& bytes) {
  std::string plain;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1B') {
      // Stops on the m that ends the sequence, and the loop's own step then passes it. Each ESC
      // must therefore have an m after it, as the palette's sequences do.
      i = bytes.find('m', i);
    } else {
      plain += bytes[i];
    }
  }
  return plain;
}

class BulletinLayoutTest : public ::testing::Test {
 protected:
  // The plain bulletin of day_ and totals_.
  WrittenBulletin plain() { return plain(day_.data()); }
  // An empty palette makes every colour an empty sequence, which leaves the plain bulletin.
  WrittenBulletin plain(const BulletinData& data) {
    return WrittenBulletin(bulletinBytes(data, Palette{}, totals_));
  }
  // The colour bulletin of day_ and totals_.
  WrittenBulletin colour() {
    return WrittenBulletin(
        bulletinBytes(day_.data(), colourPalette(), totals_));
  }

  // Today's calls "Caller 1" to "Caller <count>", each with one download;
  // those in `unfinished` never logged off.
  void addNumberedCalls(int count, const std::vector<int>& unfinished = {}) {
    // Counts from 1 so that a caller's number equals the number of the call's slot when the table
    // was empty before.
    for (int number = 1; number <= count; ++number) {
      const std::string name = "Caller " + std::to_string(number);
      CallRecord& call = addCall(day_.table, name, "10:00", "10:05");
      call.downloads = 1;
      for (int skipped : unfinished) {
        // Without a logoff time the call counts as skipped; its download stays.
        if (skipped == number) call.logoffTime.clear();
      }
    }
  }

  // The caller names at the start of `rows`.
  static std::vector<std::string> namesOf(
      const std::vector<std::string>& rows) {
    std::vector<std::string> names;
    // "Caller 1" has 8 characters, so the numbers must stay below 10 for the names to be told
    // apart.
    for (const std::string& row : rows) names.push_back(row.substr(0, 8));
    return names;
  }

  testing::ExampleDay day_;
  // Zero until a test fills it; the writing functions print it as it stands.
  DayTotals totals_;
};

TEST_F(BulletinLayoutTest, TitleCarriesTheBoardTheCountAndTheCentury) {
  struct Case {
    std::string_view boardName;
    std::string_view lastCallers;
    std::string_view yearDigits;
    std::string title;
  };
  // Two digits from "00" to "79" get the century 20 and every other text gets 19, which is put
  // before it unchanged: "2x" becomes 192x and "026" becomes 19026. The count is printed as
  // written but centred by its trimmed length, so " 5" has the same indent of 12 as "5" although
  // its title is one column longer. Only the exact text "0" selects the all-calls title; "00" and
  // an empty count take the other form.
  const std::vector<Case> cases = {
      {"Example Board", "0", "95",
       "            Example Board presents WHO CALLED TODAY for Mar 15,1995"},
      {"Example Board", "0", "26",
       "            Example Board presents WHO CALLED TODAY for Mar 15,2026"},
      {"Example Board", "0", "00",
       "            Example Board presents WHO CALLED TODAY for Mar 15,2000"},
      {"Example Board", "0", "79",
       "            Example Board presents WHO CALLED TODAY for Mar 15,2079"},
      {"Example Board", "0", "80",
       "            Example Board presents WHO CALLED TODAY for Mar 15,1980"},
      {"Example Board", "0", "",
       "            Example Board presents WHO CALLED TODAY for Mar 15,19"},
      {"Example Board", "0", "2x",
       "            Example Board presents WHO CALLED TODAY for Mar 15,192x"},
      {"Example Board", "0", " 5",
       "            Example Board presents WHO CALLED TODAY for Mar 15,19 5"},
      {"Example Board", "0", "7",
       "            Example Board presents WHO CALLED TODAY for Mar 15,197"},
      {"Example Board", "0", "026",
       "            Example Board presents WHO CALLED TODAY for Mar 15,19026"},
      {"The Quiet Lantern", "0", "95",
       "          The Quiet Lantern presents WHO CALLED TODAY for Mar 15,1995"},
      {"Example Board", "5", "95",
       "            Example Board presents LAST 5 CALLERS for Mar 15,1995"},
      {"Example Board", " 5", "95",
       "            Example Board presents LAST  5 CALLERS for Mar 15,1995"},
      {"Example Board", "00", "95",
       "            Example Board presents LAST 00 CALLERS for Mar 15,1995"},
      {"Example Board", "", "95",
       "             Example Board presents LAST  CALLERS for Mar 15,1995"},
      {"Lantern Hill Readers and Writers Club", "0", "95",
       "Lantern Hill Readers and Writers Club presents WHO CALLED TODAY for "
       "Mar 15,1995"},
      {"Lantern Hill Readers and Writers Clubs", "0", "95",
       "Lantern Hill Readers and Writers Clubs presents WHO CALLED TODAY for "
       "Mar 15,1995"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    day_.lastCallers = c.lastCallers;
    day_.logDate.yearDigits = c.yearDigits;
    // The data is put together by hand to bring in the case's board name; the other members come
    // from day_.
    EXPECT_EQ(plain({day_.settings, c.boardName, day_.logDate, day_.table,
                     day_.listing()})
                  .title(),
              c.title);
  }
}

// The count is first needed by the listing: the lines above it are written,
// and reach the file, before a count that does not parse stops the run.
TEST_F(BulletinLayoutTest, ACountThatDoesNotParseStopsAtTheListing) {
  struct Case {
    std::string_view lastCallers;
    std::string message;
    std::string title;
  };
  // Both titles show the count as it was written, since the title needs its text and not its
  // value.
  const std::vector<Case> cases = {
      {"1E400", "Overflow",
       "          Example Board presents LAST 1E400 CALLERS for Mar 15,1995"},
      {"1.5%", "Type mismatch",
       "           Example Board presents LAST 1.5% CALLERS for Mar 15,1995"},
  };
  testing::addExampleCalls(day_.table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastCallers);
    day_.lastCallers = c.lastCallers;
    testing::StringSink sink;
    LineWriter out(sink);
    BulletinBytes bytes(out);
    // The test does not flush the writer itself: what the sink holds afterwards got there by the
    // flush that writeListing() makes before it asks for the number of steps.
    EXPECT_EQ(testing::failureOf([&] {
                writeBulletin(bytes, day_.data(), Palette{}, totals_);
              }),
              c.message);
    const WrittenBulletin written(sink.bytes());
    // The lines from the header line to the rule under the column header, with neither a row nor
    // the blank line after the rows.
    ASSERT_EQ(written.lines.size(), 7u);
    EXPECT_EQ(written.title(), c.title);
    EXPECT_EQ(written.lines[6], kRule);
  }
}

TEST_F(BulletinLayoutTest, ColourTitleInsertsItsSequencesAfterTheIndent) {
  // The indent is written before the first sequence, so the colour title starts with the same 12
  // blanks as the plain one.
  EXPECT_EQ(
      colour().title(),
      "            \x1B[36mExample Board\x1B[37m presents WHO CALLED TODAY "
      "for Mar 15,1995");
  day_.lastCallers = "5";
  EXPECT_EQ(colour().title(),
            "            \x1B[36mExample Board\x1B[37m presents LAST 5 CALLERS "
            "for Mar 15,1995");
}

TEST_F(BulletinLayoutTest, EmptyLogDateLeavesOnlyTheSeparators) {
  day_.logDate = LogDate{};
  const WrittenBulletin bulletin = plain();
  // The title's width counts the date at a fixed length, so the indent stays at 12 when the date
  // is empty. A missing year gets the century 19.
  EXPECT_EQ(bulletin.title(),
            "            Example Board presents WHO CALLED TODAY for  ,19");
  EXPECT_EQ(bulletin.activityLine(),
            "Activity for // includes 0 call(s) for 0 hour(s) and 0 minute(s)");
}

TEST_F(BulletinLayoutTest, NoCallsTodayFollowTheRuleWithTheBlankLine) {
  const WrittenBulletin bulletin = plain();
  // The 7 lines above the rows and the 7 below them, with nothing in between.
  ASSERT_EQ(bulletin.lines.size(), 14u);
  EXPECT_EQ(bulletin.lines[6], kRule);
  EXPECT_EQ(bulletin.lines[7], kBlankLine);
  EXPECT_EQ(bulletin.activityLine(),
            "Activity for 03/15/95 includes 0 call(s) for 0 hour(s) and 0 "
            "minute(s)");
  // A zero is printed as a figure, right-aligned like any other, and not left blank.
  EXPECT_EQ(bulletin.totalsLine(),
            "Downloads:  0   Uploads:  0   Messages:  0   New Users:  0   Drop "
            "Carriers:  0 ");
}

TEST_F(BulletinLayoutTest, CountsOfNoCallsListNothingAndSkipNothing) {
  testing::addExampleCalls(day_.table);
  // None of these is the exact "0" that lists all calls. They parse to zero, to no number or to a
  // negative one, and none of them stops the run.
  for (std::string_view lastCallers : {"00", " 0", "0 ", "abc", "", "-3"}) {
    SCOPED_TRACE(lastCallers);
    day_.lastCallers = lastCallers;
    totals_ = day_.totals();
    const WrittenBulletin bulletin = plain();
    EXPECT_TRUE(bulletin.rows().empty());
    // The example's skipped call is not met when nothing is listed, so it is not taken off the
    // three calls.
    EXPECT_EQ(totals_.listedCalls, 3);
    // The first 34 characters end just after the count, which leaves the hours and minutes out of
    // the comparison.
    EXPECT_EQ(bulletin.activityLine().substr(0, 34),
              "Activity for 03/15/95 includes 3 c");
  }
}

// Eight calls, of which calls 1 and 2 never logged off.
TEST_F(BulletinLayoutTest, OnlySkippedCallsInTheListedRangeLowerTheCount) {
  struct Case {
    std::string_view lastCallers;
    std::vector<std::string> listed;
    float listedCalls;
  };
  // The count starts at 8 and falls by one for each skipped call within the range. The last 5 and
  // last 6 calls begin after call 2, so it stays at 8; the last 7 include call 2, which gives 7;
  // 10 is more than there are and "0" means all, so both meet calls 1 and 2 and give 6.
  const std::vector<Case> cases = {
      {"5", {"Caller 4", "Caller 5", "Caller 6", "Caller 7", "Caller 8"}, 8},
      {"6",
       {"Caller 3", "Caller 4", "Caller 5", "Caller 6", "Caller 7", "Caller 8"},
       8},
      {"7",
       {"Caller 3", "Caller 4", "Caller 5", "Caller 6", "Caller 7", "Caller 8"},
       7},
      {"10",
       {"Caller 3", "Caller 4", "Caller 5", "Caller 6", "Caller 7", "Caller 8"},
       6},
      {"0",
       {"Caller 3", "Caller 4", "Caller 5", "Caller 6", "Caller 7", "Caller 8"},
       6},
  };
  addNumberedCalls(8, {1, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastCallers);
    day_.lastCallers = c.lastCallers;
    totals_ = day_.totals();
    const WrittenBulletin plainBulletin = plain();
    EXPECT_EQ(namesOf(plainBulletin.rows()), c.listed);
    EXPECT_EQ(totals_.listedCalls, c.listedCalls);
    // Eight downloads at every count: the totals cover all of today's calls, listed or not,
    // skipped or not.
    EXPECT_EQ(plainBulletin.totalsLine().substr(0, 13), "Downloads:  8");

    const WrittenBulletin colourBulletin = colour();
    // Writing a bulletin leaves the totals as they were, so the second bulletin prints the same
    // count as the first.
    EXPECT_EQ(totals_.listedCalls, c.listedCalls);
    // The activity line has a single colour, so its one sequence stands at the front.
    EXPECT_EQ(colourBulletin.activityLine(),
              "\x1B[32m" + plainBulletin.activityLine());
  }
}

TEST_F(BulletinLayoutTest, FractionalCountRoundsTheCallIndexToEven) {
  addNumberedCalls(5);
  day_.lastCallers = "2.5";
  totals_ = day_.totals();
  // The last 2.5 of five calls fall on the positions 3.5 and 4.5, and rounding halves to even
  // takes both to 4, so the same call is listed twice.
  EXPECT_EQ(namesOf(plain().rows()),
            (std::vector<std::string>{"Caller 4", "Caller 4"}));
}

TEST_F(BulletinLayoutTest, ExactlyThreeBadPasswordsSkipTheCall) {
  addNumberedCalls(3);
  // The call is skipped at exactly 3 bad passwords, not from 3 upwards: the call with 4 keeps its
  // row.
  day_.table.slot(1).badPasswords = 2;
  day_.table.slot(2).badPasswords = 3;
  day_.table.slot(3).badPasswords = 4;
  totals_ = day_.totals();
  EXPECT_EQ(namesOf(plain().rows()),
            (std::vector<std::string>{"Caller 1", "Caller 3"}));
  EXPECT_EQ(totals_.listedCalls, 2);
}

TEST_F(BulletinLayoutTest, RowLaysOutItsFieldsAndWritesWideOnesWhole) {
  struct Case {
    std::string_view what;
    std::function<void(CallRecord&)> change;
    std::string row;
  };
  // Names and cities are cut to 20 characters and followed by a blank, so names of 20 and 21 give
  // the same row. The logon time is neither padded nor cut, and a short one moves the rest to the
  // left. Numbers have a column for their sign: 9999 with its blank just fills the 5 columns of
  // the downloads, 10000 needs 6 and pushes the rest to the right, and -10000 puts its minus sign
  // straight after the figure before it.
  const std::vector<Case> cases = {
      {"fields that fit", [](CallRecord&) {},
       "Marble Kite          Bramblecote, Zz      14:07    1    23    3    0"
       "     1    "},
      {"a name of 20", [](CallRecord& c) { c.name = "Abcdefghijklmnopqrst"; },
       "Abcdefghijklmnopqrst Bramblecote, Zz      14:07    1    23    3    0"
       "     1    "},
      {"a name of 21", [](CallRecord& c) { c.name = "Abcdefghijklmnopqrstu"; },
       "Abcdefghijklmnopqrst Bramblecote, Zz      14:07    1    23    3    0"
       "     1    "},
      {"a long city",
       [](CallRecord& c) { c.city = "Upper Wendleton Crossing, Zz"; },
       "Marble Kite          Upper Wendleton Cros 14:07    1    23    3    0"
       "     1    "},
      {"a short logon time", [](CallRecord& c) { c.logonTime = "9:41"; },
       "Marble Kite          Bramblecote, Zz      9:41    1    23    3    0"
       "     1    "},
      {"flags set",
       [](CallRecord& c) {
         c.newUserFlag = "N";
         c.dropFlag = "D";
       },
       "Marble Kite          Bramblecote, Zz      14:07    1    23    3    0"
       "     1 N D"},
      {"fractional minutes", [](CallRecord& c) { c.minutesOnline = 30.5f; },
       "Marble Kite          Bramblecote, Zz      14:07    1  30.5    3    0"
       "     1    "},
      {"9999 downloads", [](CallRecord& c) { c.downloads = 9999; },
       "Marble Kite          Bramblecote, Zz      14:07    1    23 9999    0"
       "     1    "},
      {"10000 downloads", [](CallRecord& c) { c.downloads = 10000; },
       "Marble Kite          Bramblecote, Zz      14:07    1    23 10000    0"
       "     1    "},
      {"10000 calls today", [](CallRecord& c) { c.callsToday = 10000; },
       "Marble Kite          Bramblecote, Zz      14:07 10000    23    3    0"
       "     1    "},
      {"100000 minutes", [](CallRecord& c) { c.minutesOnline = 100000; },
       "Marble Kite          Bramblecote, Zz      14:07    1 100000    3    0"
       "     1    "},
      {"-10000 uploads", [](CallRecord& c) { c.uploads = -10000; },
       "Marble Kite          Bramblecote, Zz      14:07    1    23    3-10000"
       "     1    "},
      {"1234567 messages", [](CallRecord& c) { c.messages = 1234567; },
       "Marble Kite          Bramblecote, Zz      14:07    1    23    3    0"
       " 1234567    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each case, so that the bulletin has exactly one row to compare.
    day_.table = CallTable(4);
    CallRecord& call = addCall(day_.table, "Marble Kite", "14:07", "14:30");
    call.city = "Bramblecote, Zz";
    call.minutesOnline = 23;
    call.downloads = 3;
    call.messages = 1;
    // Applied last, so that the case's value replaces the common one set above.
    c.change(call);
    totals_ = day_.totals();
    EXPECT_EQ(plain().rows(), std::vector<std::string>{c.row});
  }
}

TEST_F(BulletinLayoutTest, BlankFlagsKeepTheirColourSequences) {
  CallRecord& call = addCall(day_.table, "Marble Kite", "14:07", "14:30");
  call.city = "Bramblecote, Zz";
  totals_ = day_.totals();
  // White covers the blank new-user flag and the blank after it, red the blank drop flag; the row
  // keeps its full length even though nothing is visible there.
  EXPECT_EQ(colour().rows(),
            std::vector<std::string>{
                std::string(kCyan) +
                "Marble Kite          Bramblecote, Zz      14:07    1     0"
                "    0    0     0 " +
                std::string(kWhite) + "  " + std::string(kRed) + " "});
}

TEST_F(BulletinLayoutTest, TotalsAreRightAlignedInThreeOrWrittenWhole) {
  struct Case {
    float downloads, uploads, messages, newUsers, carrierDrops;
    std::string line;
  };
  // The sign's column is one of the three: 99 fills them with its leading blank, while 100 takes
  // four and is written whole. A minus sign uses that column itself, so -5 needs one filling
  // blank.
  const std::vector<Case> cases = {
      {99, 99, 99, 99, 99,
       "Downloads: 99   Uploads: 99   Messages: 99   New Users: 99   Drop "
       "Carriers: 99 "},
      {100, 100, 100, 100, 100,
       "Downloads: 100   Uploads: 100   Messages: 100   New Users: 100   Drop "
       "Carriers: 100 "},
      {0, 5, 12345, -5, 1,
       "Downloads:  0   Uploads:  5   Messages: 12345   New Users: -5   Drop "
       "Carriers:  1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Set directly, without any calls, as the totals line is printed from these fields alone.
    totals_.totalDownloads = c.downloads;
    totals_.totalUploads = c.uploads;
    totals_.totalMessages = c.messages;
    totals_.totalNewUsers = c.newUsers;
    totals_.totalCarrierDrops = c.carrierDrops;
    EXPECT_EQ(plain().totalsLine(), c.line);
  }
}

TEST_F(BulletinLayoutTest, ColourBulletinIsThePlainOneWithSequences) {
  testing::addExampleCalls(day_.table);
  // A name of 21 characters and a logon time of 4 bring a cut and a shifted row into the
  // comparison.
  addCall(day_.table, "Abcdefghijklmnopqrstu", "9:41", "10:00");
  // All calls, the last two, and a text that lists none.
  for (std::string_view lastCallers : {"0", "2", "abc"}) {
    SCOPED_TRACE(lastCallers);
    day_.lastCallers = lastCallers;
    totals_ = day_.totals();
    const std::string plainBytes =
        bulletinBytes(day_.data(), Palette{}, totals_);
    const std::string colourBytes =
        bulletinBytes(day_.data(), colourPalette(), totals_);
    // Equal byte for byte once the sequences are gone, so the colours neither add nor remove any
    // blank or line end.
    EXPECT_EQ(withoutSequences(colourBytes), plainBytes);
  }
}

}  // namespace
}  // namespace vextrel
