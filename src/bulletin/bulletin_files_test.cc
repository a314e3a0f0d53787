/*
 * Runs the two bulletin writers on the example day and compares the files they leave with the
 * expected bytes written out below. The fixture supplies day_, totals_ and a directory_ that
 * day_'s outputBase points into. A writer leaves its result in a temporary and the previous file
 * stays until Renewal::putInPlace(), so the tests look at the directory before that call, after
 * it, and after a fault that prevents it. The fault test first records the file calls of a good
 * run, then repeats the run with one of those calls failing.
 */
#include "bulletin/bulletin_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "bulletin/palette.h"
#include "platform/fault_hook.h"
#include "platform/files.h"
#include "support/catch_failure.h"
#include "support/example_day.h"
#include "support/file_calls.h"
#include "support/temp_dir.h"

namespace vextrel {
namespace {

using testing::kBlankLine;
using testing::kRule;

// The plain bulletin of the example day, byte for byte.
const std::string kPlainExample =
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

// A blank flag keeps its colour sequence: this row has a white N and a red blank, the next one a
// white blank and a red D.
const std::string kFirstRow =
    "\x1B[36mCobalt Lantern Socie Upper Wendleton Cros 09:41    1   112   12"
    "    1     0 \x1B[37mN \x1B[31m ";
const std::string kSecondRow =
    "\x1B[36mMarble Kite          Bramblecote, Zz      14:07    2    23    3"
    "    0     1 \x1B[37m  \x1B[31mD";
// Labels are yellow and figures white. A figure takes three columns and a blank after them, so 15
// is written as " 15 " and 1 as "  1 ".
const std::string kTotalsLine =
    "\x1B[33mDownloads:\x1B[37m 15 \x1B[33m  Uploads:\x1B[37m  1 "
    "\x1B[33m  Messages:\x1B[37m  1 \x1B[33m  New Users:\x1B[37m  1 "
    "\x1B[33m  Drop Carriers:\x1B[37m  1 ";

// The colour bulletin of the example day, byte for byte.
const std::string kColourExample =
    "\x1B[37mToday on the board\r\n"
    "\x1B[34m" +
    kRule + "\r\n" +
    "            \x1B[36mExample Board\x1B[37m presents WHO CALLED TODAY for "
    "Mar 15,1995\r\n" +
    kBlankLine + "\r\n" +
    "\x1B[33m                                          Last "
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4Todays Totals\xC4\xC4\xC4\xC4\xC4\xC4\xBF"
    " N D \r\n"
    "\x1B[33mCaller               Calling From         Call Calls  Time  DLs"
    "  ULs  Msgs U C \r\n"
    "\x1B[34m" +
    kRule + "\r\n" + kFirstRow + "\r\n" + kSecondRow + "\r\n" + kBlankLine +
    "\r\n" +
    "\x1B[32mActivity for 03/15/95 includes 2 call(s) for 2 hour(s) and 15 "
    "minute(s)\r\n"
    "\x1B[34m" +
    kRule + "\r\n" + kTotalsLine + "\r\n" + "\x1B[34m" + kRule + "\r\n" +
    "\x1B[1;30mVextrl v2.0\r\n"
    "\x1B[37mPress Enter to continue\r\n";

// One of the two bulletin files and how it is written.
struct BulletinKind {
  // The name inside the test's directory: "TODAY", the last part of outputBase, and the extension
  // that the writer adds.
  std::string file;
  // Writes this one bulletin and puts it in place, with a Renewal of its own.
  std::function<void(const BulletinData&, const DayTotals&)> write;
  // Refers to a namespace-scope string of this file, which lives as long as the static table that
  // holds the reference.
  const std::string& expected;
};

// The table is built on the first call, which comes from a test body, so the expected strings it
// refers to are already initialised.
const std::vector<BulletinKind>& bulletinKinds() {
  static const std::vector<BulletinKind> kinds = {
      {"TODAY.BBS",
       [](const BulletinData& data, const DayTotals& totals) {
         Renewal renewal;
         writePlainBulletin(data, totals, renewal);
         renewal.putInPlace();
       },
       kPlainExample},
      {"TODAY.ANS",
       [](const BulletinData& data, const DayTotals& totals) {
         Renewal renewal;
         writeColourBulletin(data, colourPalette(), totals, renewal);
         renewal.putInPlace();
       },
       kColourExample},
  };
  return kinds;
}

using BulletinFilesTest = testing::ExampleBulletinTest;

// The directory is new for each kind, so the listing must show that kind's file alone: no
// temporary left over and no second bulletin.
TEST_F(BulletinFilesTest, WriteTheExampleDayByteForByte) {
  for (const BulletinKind& kind : bulletinKinds()) {
    SCOPED_TRACE(kind.file);
    testing::TempDir directory;
    // Set before data() is taken, as the writers derive their paths from the settings in it.
    day_.settings.outputBase = directory.file("TODAY");
    kind.write(day_.data(), totals_);
    EXPECT_EQ(testing::readFile(directory.file(kind.file)), kind.expected);
    EXPECT_EQ(testing::listDirectory(directory.path()),
              std::vector<std::string>{kind.file});
  }
}

TEST_F(BulletinFilesTest, ReplaceAPreviousBulletinWhole) {
  for (const BulletinKind& kind : bulletinKinds()) {
    SCOPED_TRACE(kind.file);
    // Longer than either bulletin, so writing over the old file without replacing it would leave a
    // tail of x's behind.
    testing::writeFile(directory_.file(kind.file), std::string(5000, 'x'));
    kind.write(day_.data(), totals_);
    EXPECT_EQ(testing::readFile(directory_.file(kind.file)), kind.expected);
  }
}

// Both bulletins, each written whole before either is put in place.
void writeBoth(const BulletinData& data, const DayTotals& totals) {
  Renewal renewal;
  writePlainBulletin(data, totals, renewal);
  writeColourBulletin(data, colourPalette(), totals, renewal);
  // Reached only if both writers returned: a failure in the colour bulletin also keeps the
  // finished plain one out of place.
  renewal.putInPlace();
}

TEST_F(BulletinFilesTest, NeitherIsRenewedBeforeBothAreWritten) {
  testing::writeFile(directory_.file("TODAY.BBS"), "old plain");
  testing::writeFile(directory_.file("TODAY.ANS"), "old colour");
  Renewal renewal;
  writePlainBulletin(day_.data(), totals_, renewal);
  writeColourBulletin(day_.data(), colourPalette(), totals_, renewal);
  EXPECT_EQ(testing::readFile(directory_.file("TODAY.BBS")), "old plain");
  EXPECT_EQ(testing::readFile(directory_.file("TODAY.ANS")), "old colour");
  // Two previous files and two finished temporaries.
  EXPECT_EQ(testing::listDirectory(directory_.path()).size(), 4u);
  renewal.putInPlace();
  EXPECT_EQ(testing::readFile(directory_.file("TODAY.BBS")), kPlainExample);
  EXPECT_EQ(testing::readFile(directory_.file("TODAY.ANS")), kColourExample);
  EXPECT_EQ(testing::listDirectory(directory_.path()),
            (std::vector<std::string>{"TODAY.ANS", "TODAY.BBS"}));
}

// A fault at each write and flush of either bulletin, the colour one
// included, ends the run with both previous bulletins and no temporary.
TEST_F(BulletinFilesTest, AFaultInEitherBulletinKeepsBothPrevious) {
  std::vector<testing::FileCall> clean;
  // The recorded run starts from the same two previous files as the failing runs below, so that
  // its call numbers hold for them too.
  testing::writeFile(directory_.file("TODAY.BBS"), "old plain");
  testing::writeFile(directory_.file("TODAY.ANS"), "old colour");
  {
    // Recording ends with this block, before the first fault is set up.
    const testing::RecordedFileCalls recorder(clean);
    writeBoth(day_.data(), totals_);
  }
  // Counts the faults tried, so that a recording without writes and flushes cannot pass as a
  // success.
  std::size_t faults = 0;
  for (std::size_t at = 0; at < clean.size(); ++at) {
    const testing::FileCall& call = clean[at];
    // Calls of other kinds are passed over but still counted in `at`, which is a position among
    // all the recorded calls.
    if (call.operation != FileOperation::kWrite &&
        call.operation != FileOperation::kFlush) {
      continue;
    }
    SCOPED_TRACE(call.path + " call " + std::to_string(at));
    testing::writeFile(directory_.file("TODAY.BBS"), "old plain");
    testing::writeFile(directory_.file("TODAY.ANS"), "old colour");
    {
      // The fault lasts for this block, so the checks after it read the directory undisturbed.
      const testing::FailedFileCall fault(at, testing::kDiskFullError);
      EXPECT_EQ(testing::failureOf([&] { writeBoth(day_.data(), totals_); }),
                msg::kDiskFull);
    }
    EXPECT_EQ(testing::readFile(directory_.file("TODAY.BBS")), "old plain");
    EXPECT_EQ(testing::readFile(directory_.file("TODAY.ANS")), "old colour");
    EXPECT_EQ(testing::listDirectory(directory_.path()),
              (std::vector<std::string>{"TODAY.ANS", "TODAY.BBS"}));
    ++faults;
  }
  // At least a write and a flush of each bulletin.
  EXPECT_GE(faults, 4u);
}

TEST_F(BulletinFilesTest, ColourRowsAndTotalsLineHaveTheirByteCounts) {
  writeBoth(day_.data(), totals_);
  const std::string bytes = testing::readFile(directory_.file("TODAY.ANS"));
  std::vector<std::size_t> lengths;
  // Measures the lines without their CR LF; bytes after the last line end would not be counted.
  for (std::size_t start = 0, end;
       (end = bytes.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lengths.push_back(end - start);
  }
  // Seven lines above the rows, two rows and seven lines below. It is an ASSERT because the
  // indexes below rely on it.
  ASSERT_EQ(lengths.size(), 16u);
  // A row of 78 columns and three colour sequences of 5 bytes: 78 + 15 = 93.
  EXPECT_EQ(lengths[7], 93u);
  EXPECT_EQ(lengths[8], 93u);
  // Labels of 59 characters, five figures of 4 and ten sequences of 5 bytes: 59 + 20 + 50 = 129.
  EXPECT_EQ(lengths[12], 129u);
}

}  // namespace
}  // namespace vextrel
