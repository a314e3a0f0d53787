// The program as a board runs it: started in a directory, no arguments, its
// output sent to a log file rather than a terminal.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

// Compared as exact text on success, and pasted unescaped into the pattern of reportOf(), where
// its one dot matches itself too. New wording with brackets or a plus sign would change the
// pattern but not the plain comparison.
const char kBanner[] =
    "Vextrel v2.0                       Oct 23rd,1993\n"
    "Today's callers, made into bulletins for your board\n"
    "\n";

ProgramResult runIn(const TempDir& dir) {
  return runProgram(ProgramRun{VEXTREL_BINARY, dir.path(), "", {}});
}

// The report line of a failure with `message`, as it follows the banner.
std::regex reportOf(const std::string& message) {
  // Used with regex_match, which must match the whole output, so an extra line fails the test. The
  // address is held only to its form. `message` goes in unescaped and has to be free of regex
  // special characters.
  return std::regex(std::string(kBanner) + "\n" + message +
                    " in module VEXTRL20 at address [0-9A-F]{4}:[0-9A-F]{4}\n");
}

TEST(RunTest, MissingSettingsFileIsFileNotFoundAndCreatesNothing) {
  TempDir dir;
  const ProgramResult result = runIn(dir);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(std::regex_match(result.output, reportOf("File not found")))
      << result.output;
  // An empty listing shows that the run fails on its settings before it creates the user file or a
  // bulletin.
  EXPECT_TRUE(listDirectory(dir.path()).empty());
}

TEST(RunTest, SettingsWithLfLineEndsAreOneLine) {
  TempDir dir;
  // All nine values are there, but without a CR the first read takes the whole file as one line
  // and the next finds nothing left.
  writeFile(dir.file("VEXTRL.CFG"), "1\n2\n3\n4\nTODAY\n6\n7\n25\n0\n");
  const ProgramResult result = runIn(dir);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(
      std::regex_match(result.output, reportOf("Input past end of file")))
      << result.output;
  EXPECT_EQ(listDirectory(dir.path()), std::vector<std::string>{"VEXTRL.CFG"});
}

TEST(RunTest, SettingsFileIsFoundWhateverItsLetterCase) {
  TempDir dir;
  writeFile(dir.file("vextrl.cfg"), "too short\r\n");
  const ProgramResult result = runIn(dir);
  // An unfound file would give "File not found"; running out of input shows that the lower-case
  // file was opened.
  EXPECT_TRUE(
      std::regex_match(result.output, reportOf("Input past end of file")))
      << result.output;
}

TEST(RunTest, SuccessfulRunShowsOnlyTheBannerAndExitsZero) {
  TempDir dir;
  // Whatever follows the ninth line is never read, however long.
  writeFile(dir.file("VEXTRL.CFG"),
            settingsFile("", "", "TODAY") + std::string(70000, 'x'));
  // Empty is enough, but the file has to exist: without it the run ends in "File not found".
  writeFile(dir.file("CALLERS.LOG"), "");
  const ProgramResult result = runIn(dir);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, kBanner);
  EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
  EXPECT_TRUE(fileExists(dir.file("TODAY.BBS")));
  EXPECT_TRUE(fileExists(dir.file("TODAY.ANS")));
}

TEST(RunTest, MissingCallerLogStopsAfterCreatingTheUserFile) {
  TempDir dir;
  writeFile(dir.file("VEXTRL.CFG"), settingsFile("", "", "TODAY"));
  const ProgramResult result = runIn(dir);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(std::regex_match(result.output, reportOf("File not found")))
      << result.output;
  // The user file is there and no bulletin is, so the user file comes before the caller log and
  // the bulletins after it.
  EXPECT_EQ(listDirectory(dir.path()),
            (std::vector<std::string>{"USERS.DAT", "VEXTRL.CFG"}));
  EXPECT_EQ(readFile(dir.file("USERS.DAT")), "");
}

TEST(RunTest, MissingLogDirectoryIsPathNotFound) {
  TempDir dir;
  writeFile(dir.file("VEXTRL.CFG"), settingsFile("", "NOLOGS\\", "TODAY"));
  EXPECT_TRUE(std::regex_match(runIn(dir).output, reportOf("Path not found")));
}

TEST(RunTest, DriveLettersGoThroughTheDriveMap) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows's drive letters are its own drives, with no map: "
                  "drive_letters_windows_test.cc runs the program on them";
#endif
  TempDir dir;
  writeFile(dir.file("VEXTRL.CFG"),
            settingsFile("C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\TODAY"));
  TempDir drive;
  ASSERT_EQ(system(("mkdir " + drive.file("bbs")).c_str()), 0);
  writeFile(drive.file("bbs/callers.log"), "");
  ProgramRun run{VEXTREL_BINARY, dir.path(), "", {}};
  EXPECT_TRUE(
      std::regex_match(runProgram(run).output, reportOf("Path not found")));
  run.environment = {{"VEXTREL_DRIVE_C", drive.path()}};
  const ProgramResult result = runProgram(run);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_TRUE(fileExists(drive.file("bbs/TODAY.BBS")));
  EXPECT_TRUE(fileExists(drive.file("bbs/USERS.DAT")));
}

TEST(RunTest, BadFileNameInAPathSetting) {
  TempDir dir;
  // The setting is put straight in front of the file name, so "USERS+" without a closing backslash
  // gives USERS+USERS.DAT, and the plus sign makes that a bad name.
  writeFile(dir.file("VEXTRL.CFG"), settingsFile("USERS+", "", "TODAY"));
  EXPECT_TRUE(std::regex_match(runIn(dir).output, reportOf("Bad file name")));
  EXPECT_FALSE(fileExists(dir.file("USERS+USERS.DAT")));
}

}  // namespace
}  // namespace vextrel::testing
