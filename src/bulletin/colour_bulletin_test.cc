/*
 * Checks the colour bulletin alone, written straight to TODAY.ANS in the fixture's directory. The
 * writer prints totals_.listedCalls as it finds it, so the tests that expect the example's bytes
 * first set it to 2, while one test leaves the fixture's 3 to show that the writer does not lower
 * it. The expected bytes are spelled out below with their sequences.
 */
#include "bulletin/colour_bulletin.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "bulletin/palette.h"
#include "support/example_day.h"
#include "support/temp_dir.h"

namespace vextrel {
namespace {

using testing::kBlankLine;
using testing::kRule;

// The N and the blank after it are the two flags; both have their own colour, set or not.
const std::string kFirstRow =
    "\x1B[36mCobalt Lantern Socie Upper Wendleton Cros 09:41    1   112   12"
    "    1     0 \x1B[37mN \x1B[31m ";
const std::string kSecondRow =
    "\x1B[36mMarble Kite          Bramblecote, Zz      14:07    2    23    3"
    "    0     1 \x1B[37m  \x1B[31mD";
// Yellow labels and white figures, a figure being right-aligned in three columns with a blank
// after it.
const std::string kTotalsLine =
    "\x1B[33mDownloads:\x1B[37m 15 \x1B[33m  Uploads:\x1B[37m  1 "
    "\x1B[33m  Messages:\x1B[37m  1 \x1B[33m  New Users:\x1B[37m  1 "
    "\x1B[33m  Drop Carriers:\x1B[37m  1 ";

// The colour bulletin of the example day, byte for byte.
const std::string kExampleBulletin =
    "\x1B[37mToday on the board\r\n"
    "\x1B[34m" + kRule + "\r\n" +
    "            \x1B[36mExample Board\x1B[37m presents WHO CALLED TODAY for "
    "Mar 15,1995\r\n" +
    kBlankLine + "\r\n" +
    "\x1B[33m                                          Last "
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4Todays Totals\xC4\xC4\xC4\xC4\xC4\xC4\xBF"
    " N D \r\n"
    "\x1B[33mCaller               Calling From         Call Calls  Time  DLs"
    "  ULs  Msgs U C \r\n"
    "\x1B[34m" + kRule + "\r\n" +
    kFirstRow + "\r\n" +
    kSecondRow + "\r\n" +
    kBlankLine + "\r\n" +
    "\x1B[32mActivity for 03/15/95 includes 2 call(s) for 2 hour(s) and 15 "
    "minute(s)\r\n"
    "\x1B[34m" + kRule + "\r\n" +
    kTotalsLine + "\r\n" +
    "\x1B[34m" + kRule + "\r\n" +
    "\x1B[1;30mVextrl v2.0\r\n"
    "\x1B[37mPress Enter to continue\r\n";

using ColourBulletinTest = testing::ExampleBulletinTest;

TEST_F(ColourBulletinTest, RowsAndTotalsLineHaveTheirByteCounts) {
  // The example has three calls, of which one is skipped and gets no row.
  totals_.listedCalls = 2;
  writeColourBulletin(day_.data(), colourPalette(), totals_);
  const std::string bytes = testing::readFile(directory_.file("TODAY.ANS"));
  std::vector<std::size_t> lengths;
  // Collects the line lengths without CR LF, colour sequences included.
  for (std::size_t start = 0, end;
       (end = bytes.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lengths.push_back(end - start);
  }
  ASSERT_EQ(lengths.size(), 16u);
  // 78 columns and three sequences of 5 bytes.
  EXPECT_EQ(lengths[7], 93u);
  EXPECT_EQ(lengths[8], 93u);
  // 79 columns and ten sequences of 5 bytes, two for each of the five totals.
  EXPECT_EQ(lengths[12], 129u);
}

TEST_F(ColourBulletinTest, WritesTheExampleDayByteForByte) {
  totals_.listedCalls = 2;  // as the plain bulletin leaves it
  writeColourBulletin(day_.data(), colourPalette(), totals_);
  EXPECT_EQ(testing::readFile(directory_.file("TODAY.ANS")), kExampleBulletin);
  EXPECT_EQ(testing::listDirectory(directory_.path()),
            std::vector<std::string>{"TODAY.ANS"});
}

TEST_F(ColourBulletinTest, PrintsListedCallsWithoutLoweringIt) {
  writeColourBulletin(day_.data(), colourPalette(), totals_);
  // The skipped call is met while the rows are written, yet the count stays at 3 and is printed
  // so.
  EXPECT_EQ(totals_.listedCalls, 3);
  EXPECT_NE(testing::readFile(directory_.file("TODAY.ANS"))
                .find("Activity for 03/15/95 includes 3 call(s)"),
            std::string::npos);
}

TEST_F(ColourBulletinTest, ReplacesAPreviousBulletinWhole) {
  // Longer than the new bulletin, so any remainder of the old file would show in the comparison.
  testing::writeFile(directory_.file("TODAY.ANS"), std::string(5000, 'x'));
  totals_.listedCalls = 2;
  writeColourBulletin(day_.data(), colourPalette(), totals_);
  EXPECT_EQ(testing::readFile(directory_.file("TODAY.ANS")), kExampleBulletin);
}

}  // namespace
}  // namespace vextrel
