/*
 * Runs the plain bulletin writer on the example day in a directory of its own and checks the
 * file's exact bytes, the lowered call count and the replacement of an older file. Each test
 * starts from the fixture's day and totals, which matters because writing changes the totals.
 */
#include "bulletin/plain_bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/example_day.h"
#include "support/temp_dir.h"

namespace vextrel {
namespace {

using testing::kBlankLine;
using testing::kRule;

// The plain bulletin of the example day, byte for byte.
const std::string kExampleBulletin =
    "Today on the board\r\n" + kRule + "\r\n" +
    "            Example Board presents WHO CALLED TODAY for Mar 15,1995\r\n" +
    kBlankLine + "\r\n" +
    "                                          Last "
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4Todays Totals\xC4\xC4\xC4\xC4\xC4\xC4\xBF"
    " N D \r\n"
    "Caller               Calling From         Call Calls  Time  DLs  ULs"
    "  Msgs U C \r\n" +
    kRule + "\r\n" +
    "Cobalt Lantern Socie Upper Wendleton Cros 09:41    1   112   12    1"
    "     0 N  \r\n"
    "Marble Kite          Bramblecote, Zz      14:07    2    23    3    0"
    "     1   D\r\n" +
    kBlankLine + "\r\n" +
    "Activity for 03/15/95 includes 2 call(s) for 2 hour(s) and 15 "
    "minute(s)\r\n" +
    kRule + "\r\n" +
    "Downloads: 15   Uploads:  1   Messages:  1   New Users:  1   Drop "
    "Carriers:  1 \r\n" +
    kRule + "\r\n" +
    "Vextrl v2.0\r\n"
    "Press Enter to continue\r\n";

using PlainBulletinTest = testing::ExampleBulletinTest;

// The expected totals follow from the two rows: 112 + 23 minutes are 2 hours and 15 minutes, and
// 12 + 3 downloads are 15.
TEST_F(PlainBulletinTest, WritesTheExampleDayByteForByte) {
  writePlainBulletin(day_.data(), totals_);
  EXPECT_EQ(testing::readFile(directory_.file("TODAY.BBS")), kExampleBulletin);
  // The bulletin must be the only file left, with no working file beside it.
  EXPECT_EQ(testing::listDirectory(directory_.path()),
            std::vector<std::string>{"TODAY.BBS"});
}

TEST_F(PlainBulletinTest, LowersListedCallsForTheCallThatNeverLoggedOff) {
  writePlainBulletin(day_.data(), totals_);
  EXPECT_EQ(totals_.listedCalls, 2);
}

TEST_F(PlainBulletinTest, ReplacesAPreviousBulletinWhole) {
  // Longer than the new bulletin, so old bytes left past its end would show up in the comparison.
  const std::string previous(5000, 'x');
  testing::writeFile(directory_.file("TODAY.BBS"), previous);
  writePlainBulletin(day_.data(), totals_);
  EXPECT_EQ(testing::readFile(directory_.file("TODAY.BBS")), kExampleBulletin);
}

}  // namespace
}  // namespace vextrel
