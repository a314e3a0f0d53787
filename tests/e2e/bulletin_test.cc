// The main job end to end: the real program on a board, under a faked clock,
// compared with the bulletins byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/board_files.h"
#include "support/full_device.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/user_records.h"

namespace vextrel::testing {
namespace {

// The bulletin's full-width rule as the file holds it: 78 bytes of C4, the horizontal line of code
// page 437.
const std::string kRule(78, '\xC4');

// A board in a temporary directory whose bulletins are TODAY.BBS / .ANS.
class Board {
 public:
  // Writes settings and an empty user file but no caller log, so a test supplies its own, mostly
  // through log(), before run().
  Board() {
    writeFile(dir_.file("VEXTRL.CFG"), settingsFile("", "", "TODAY"));
    writeFile(dir_.file("USERS.DAT"), "");
  }
  const TempDir& dir() const { return dir_; }
  void settings(const std::string& bytes) {
    writeFile(dir_.file("VEXTRL.CFG"), bytes);
  }
  void log(const std::vector<std::string>& lines) {
    writeFile(dir_.file("CALLERS.LOG"), crlfLines(lines));
  }
  void users(const std::string& bytes) {
    writeFile(dir_.file("USERS.DAT"), bytes);
  }
  ProgramResult run(const std::string& fakeDate,
                    const std::string& binary = VEXTREL_BINARY) const {
    return runProgram(ProgramRun{binary, dir_.path(), fakeDate, {}});
  }
  std::string plain() const { return readFile(dir_.file("TODAY.BBS")); }
  std::string colour() const { return readFile(dir_.file("TODAY.ANS")); }
  // The lines of the plain bulletin, without their CR LF.
  std::vector<std::string> plainLines() const {
    std::vector<std::string> lines;
    const std::string bytes = plain();
    // Counts on CR LF after every line, the last included: then start ends exactly at the size and
    // no empty line is added. In "A\r\nBC\r\n" the line ends are found at 1 and 5, and start goes
    // 0, 3, 7, which is the size.
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", start);
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

 private:
  TempDir dir_;
};

// Without faketime each test fails here instead of being skipped: a fatal failure in SetUp keeps
// the test's body from running, which would otherwise meet the host's own date.
class BulletinTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(haveFaketime()) << "install faketime"; }
};

TEST_F(BulletinTest, WorkedExampleByteForByte) {
  const std::string fixture =
      std::string(VEXTREL_FIXTURES) + "/worked-example/";
  Board board;
  for (const char* name : {"VEXTRL.CFG", "CALLERS.LOG", "USERS.DAT"}) {
    writeFile(board.dir().file(name), readFile(fixture + name));
  }
  // The fixture's title bears the name this binary was built with; the default binary writes
  // "Vextrel BBS" and would not match.
  const ProgramResult result = board.run("1995-03-15", VEXTREL_EXAMPLE_BINARY);
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(board.plain(), readFile(fixture + "TODAY.BBS"));
  EXPECT_EQ(board.colour(), readFile(fixture + "TODAY.ANS"));
  EXPECT_EQ(readFile(board.dir().file("USERS.DAT")),
            readFile(fixture + "USERS.DAT"));
  EXPECT_EQ(readFile(board.dir().file("CALLERS.LOG")),
            readFile(fixture + "CALLERS.LOG"));
}

TEST_F(BulletinTest, TodayIsFoundInEitherCentury) {
  // The log gives two-digit years and the title four, so the century has to come out right: 95 is
  // 1995, 00 is 2000. The other date is a day or a whole year earlier; in the latter cases month
  // and day agree, so a match that left out the year would be caught.
  const struct {
    const char* fakeDate;
    const char* logDate;
    const char* otherDate;
    const char* titleDate;
  } cases[] = {
      {"1995-03-15", "03/15/95", "03/14/95", "Mar 15,1995"},
      {"2026-12-23", "12/23/26", "12/23/25", "Dec 23,2026"},
      {"2000-01-01", "01-01-00", "01-01-99", "Jan 01,2000"},
  };
  for (const auto& c : cases) {
    Board board;
    board.users(userRecord("Night Owl", "Hollow Oak, Zz"));
    // The first call belongs to the other date and must add nothing. The second runs over
    // midnight, from 23:50 to 00:10, and must count 20 minutes.
    board.log({logonLine("NIGHT OWL", c.otherDate, "10:00"),
               logoffLine("NIGHT OWL", c.otherDate, "10:30"),
               logonLine("Night Owl", c.logDate, "23:50"),
               "Downloaded file: STARS.ZIP",
               logoffLine("Night Owl", c.logDate, "00:10")});
    const ProgramResult result = board.run(c.fakeDate);
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    const std::vector<std::string> lines = board.plainLines();
    // A bulletin here has 14 lines plus one for each call listed, with the rows from index 7 on:
    // one row makes 15 lines and puts the activity line at index 9.
    ASSERT_EQ(lines.size(), 15u) << c.fakeDate;
    EXPECT_NE(lines[2].find(std::string("WHO CALLED TODAY for ") + c.titleDate),
              std::string::npos)
        << lines[2];
    EXPECT_EQ(lines[7],
              "Night Owl            Hollow Oak, Zz       23:50    1    20    1"
              "    0     0    ");
    // Takes month, day and year by position and puts slashes between them, so that "01-01-00" in
    // the log is expected as "01/01/00".
    EXPECT_EQ(lines[9].substr(0, 40),
              std::string("Activity for ") + std::string(c.logDate, 2) + "/" +
                  std::string(c.logDate + 3, 2) + "/" +
                  std::string(c.logDate + 6, 2) + " includes 1 call(s)");
  }
}

TEST_F(BulletinTest, LastCallersListsTheNewestCalls) {
  Board board;
  board.settings(settingsFile("", "", "TODAY", "25", "2"));
  board.log({logonLine("Alpha", "12/23/26", "08:00"),
             logoffLine("Alpha", "12/23/26", "08:05"),
             logonLine("Beta", "12/23/26", "09:00"),
             logoffLine("Beta", "12/23/26", "09:10"),
             logonLine("Gamma", "12/23/26", "10:00"),
             logoffLine("Gamma", "12/23/26", "10:20")});
  ASSERT_EQ(board.run("2026-12-23").exitStatus, 0);
  const std::vector<std::string> lines = board.plainLines();
  ASSERT_EQ(lines.size(), 16u);
  // The title is 51 characters, so 14 blanks before it leave 15 of the 80 columns after it: the
  // odd blank goes to the right.
  EXPECT_EQ(lines[2],
            std::string(14, ' ') +
                "Vextrel BBS presents LAST 2 CALLERS for Dec 23,2026");
  EXPECT_EQ(lines[7].substr(0, 5), "Beta ");
  EXPECT_EQ(lines[8].substr(0, 6), "Gamma ");
  // The totals cover the whole day.
  EXPECT_EQ(lines[10],
            "Activity for 12/23/26 includes 3 call(s) for 0 hour(s) and 35 "
            "minute(s)");
}

TEST_F(BulletinTest, NoCallsTodayIsDatedByTheLastLogonLine) {
  Board board;
  // The only call is three days before the run's date. Its logon line dates the title and the
  // activity line, but the call itself is neither listed nor counted.
  board.log({logonLine("Alpha", "12/20/26", "08:00"),
             logoffLine("Alpha", "12/20/26", "08:05")});
  ASSERT_EQ(board.run("2026-12-23").exitStatus, 0);
  const std::vector<std::string> lines = board.plainLines();
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_NE(lines[2].find("for Dec 20,2026"), std::string::npos);
  EXPECT_EQ(lines[6], kRule);
  EXPECT_EQ(lines[7], std::string(78, ' '));
  EXPECT_EQ(lines[8],
            "Activity for 12/20/26 includes 0 call(s) for 0 hour(s) and 0 "
            "minute(s)");
  EXPECT_EQ(lines[10],
            "Downloads:  0   Uploads:  0   Messages:  0   New Users:  0   Drop "
            "Carriers:  0 ");
}

TEST_F(BulletinTest, CallThatNeverLoggedOffGetsNoRowButCountsItsActivity) {
  Board board;
  // Alpha has no logoff line before Beta logs on, so the call has no length. It adds no row, no
  // call and no minutes, only its download and its lost carrier.
  board.log({logonLine("Alpha", "12/23/26", "08:00"), "Downloaded file: A",
             "Loss of carrier detected", logonLine("Beta", "12/23/26", "09:00"),
             logoffLine("Beta", "12/23/26", "09:10")});
  ASSERT_EQ(board.run("2026-12-23").exitStatus, 0);
  const std::vector<std::string> lines = board.plainLines();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[7].substr(0, 5), "Beta ");
  EXPECT_EQ(lines[9],
            "Activity for 12/23/26 includes 1 call(s) for 0 hour(s) and 10 "
            "minute(s)");
  EXPECT_EQ(lines[11],
            "Downloads:  1   Uploads:  0   Messages:  0   New Users:  0   Drop "
            "Carriers:  1 ");
}

TEST_F(BulletinTest, TotalsOfAHundredAndMoreAreWrittenWhole) {
  Board board;
  std::vector<std::string> log = {logonLine("Hoarder", "12/23/26", "08:00")};
  for (int i = 0; i < 123; ++i) log.push_back("Downloaded file: F");
  log.push_back(logoffLine("Hoarder", "12/23/26", "09:00"));
  board.log(log);
  const ProgramResult result = board.run("2026-12-23");
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  const std::vector<std::string> lines = board.plainLines();
  ASSERT_EQ(lines.size(), 15u);
  // These 11 characters hold the minutes, six wide, and the downloads, five wide: 08:00 to 09:00
  // is 60.
  EXPECT_EQ(lines[7].substr(52, 11), "    60  123");
  // A one-digit total has a blank before it; 123 starts where that blank would stand and moves the
  // rest of the line one place right, so no digit is cut.
  EXPECT_EQ(
      lines[11],
      "Downloads: 123   Uploads:  0   Messages:  0   New Users:  0   Drop "
      "Carriers:  0 ");
}

TEST_F(BulletinTest, MissingBulletinDirectoryIsPathNotFound) {
  Board board;
  board.settings(settingsFile("", "", "NODIR\\TODAY"));
  board.log({});
  const ProgramResult result = board.run("2026-12-23");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("\nPath not found in module VEXTRL20"),
            std::string::npos)
      << result.output;
}

TEST_F(BulletinTest, FullDiskKeepsThePreviousBulletinsWhole) {
  Board board;
  // Declared after the board so that it is destroyed first, before the directory that holds its
  // mount point.
  FullDevice device(board.dir().file("out"));
  if (!device.mounted()) {
    GTEST_SKIP() << FullDevice::whyNot()
                 << ": the fault hook tests cover the same path";
  }
  board.settings(settingsFile("", "", "out/TODAY"));
  std::vector<std::string> log;
  for (int i = 0; i < 600; ++i) {
    log.push_back(
        logonLine("Caller " + std::to_string(i), "12/23/26", "08:00"));
    log.push_back(logoffLine("Caller", "12/23/26", "08:01"));
  }
  board.log(log);
  // Set down before the run: were the new bulletins written straight over these, running out of
  // room would leave them cut short.
  writeFile(board.dir().file("out/TODAY.BBS"), "previous plain\r\n");
  writeFile(board.dir().file("out/TODAY.ANS"), "previous colour\r\n");
  const ProgramResult result = board.run("2026-12-23");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("\nDisk full in module VEXTRL20"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(readFile(board.dir().file("out/TODAY.BBS")), "previous plain\r\n");
  EXPECT_EQ(readFile(board.dir().file("out/TODAY.ANS")), "previous colour\r\n");
  // Nothing half-written may stay on the device beside the two old bulletins.
  EXPECT_EQ(listDirectory(board.dir().file("out")),
            (std::vector<std::string>{"TODAY.ANS", "TODAY.BBS"}));
}

TEST_F(BulletinTest, ExistingBulletinIsReplacedUnderItsOwnName) {
  Board board;
  board.log({});
  // The settings say TODAY, so the file must be found without regard to case and keep its small
  // letters. No second plain bulletin may appear as TODAY.BBS; the colour one, which is new, takes
  // the settings' name.
  writeFile(board.dir().file("today.bbs"), "old");
  ASSERT_EQ(board.run("2026-12-23").exitStatus, 0);
  EXPECT_NE(readFile(board.dir().file("today.bbs")), "old");
  EXPECT_EQ(listDirectory(board.dir().path()),
            (std::vector<std::string>{"CALLERS.LOG", "TODAY.ANS", "USERS.DAT",
                                      "VEXTRL.CFG", "today.bbs"}));
}

// A day of two calls, and the bulletins a board with plain files gets for it.
const std::vector<std::string> kTwoCalls = {
    logonLine("Alpha", "12/23/26", "08:00"),
    logoffLine("Alpha", "12/23/26", "08:05"),
    logonLine("Beta", "12/23/26", "09:00"),
    logoffLine("Beta", "12/23/26", "09:10")};

// Gives the link tests their expected bytes from a board without links. The date must stay the one
// those tests run under, as the bulletins bear it. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
std::pair<std::string, std::string> bulletinsOfTwoCalls() {
  Board board;
  board.log(kTwoCalls);
  EXPECT_EQ(board.run("2026-12-23").exitStatus, 0);
  return {board.plain(), board.colour()};
}

// The board shows its bulletins through symbolic links: the files they
// point at are renewed, and the links stay. A link to a file not there yet
// gets it created.
TEST_F(BulletinTest, ABulletinThatIsALinkRenewsTheFileItPointsAt) {
  const auto [plain, colour] = bulletinsOfTwoCalls();
  Board board;
  board.log(kTwoCalls);
  const std::string shown = board.dir().file("shown");
  std::filesystem::create_directory(shown);
  writeFile(shown + "/today.txt", "yesterday's plain bulletin\r\n");
  // This link is relative, resolved from the directory it stands in; the next is absolute and
  // points at a file that does not exist yet.
  std::filesystem::create_symlink("shown/today.txt",
                                  board.dir().file("TODAY.BBS"));
  std::filesystem::create_symlink(shown + "/colour.ans",
                                  board.dir().file("TODAY.ANS"));
  const ProgramResult result = board.run("2026-12-23");
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_TRUE(std::filesystem::is_symlink(board.dir().file("TODAY.BBS")));
  EXPECT_TRUE(std::filesystem::is_symlink(board.dir().file("TODAY.ANS")));
  EXPECT_EQ(readFile(shown + "/today.txt"), plain);
  EXPECT_EQ(readFile(shown + "/colour.ans"), colour);
  EXPECT_EQ(listDirectory(shown),
            (std::vector<std::string>{"colour.ans", "today.txt"}));
}

// A bulletin with a second name: the bulletin gets a new file of its own,
// and the other name keeps the old one.
TEST_F(BulletinTest, AHardLinkedBulletinGetsANewFileOfItsOwn) {
  const auto [plain, colour] = bulletinsOfTwoCalls();
  Board board;
  board.log(kTwoCalls);
  writeFile(board.dir().file("TODAY.BBS"), "old\r\n");
  // Both names now lead to one file. Writing into it in place would change OLD.BBS too, so the old
  // bytes there show that TODAY.BBS became a new file.
  std::filesystem::create_hard_link(board.dir().file("TODAY.BBS"),
                                    board.dir().file("OLD.BBS"));
  ASSERT_EQ(board.run("2026-12-23").exitStatus, 0);
  EXPECT_EQ(board.plain(), plain);
  EXPECT_EQ(readFile(board.dir().file("OLD.BBS")), "old\r\n");
}

}  // namespace
}  // namespace vextrel::testing
