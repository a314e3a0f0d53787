// DOS paths on Windows, end to end: drive letters are the machine's own
// drives, "X:NAME" is relative to the current directory of drive X, and
// the bytes of a path are code page 437.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

char driveOf(const std::string& path) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
}

// A directory on the drive of this process's current directory, removed
// with everything in it afterwards.
class CurrentDriveDir {
 public:
  CurrentDriveDir()
      : path_((std::filesystem::current_path() /
               ("drive-test-" + std::to_string(GetCurrentProcessId())))
                  .string()) {
    std::filesystem::create_directory(path_);
  }
  ~CurrentDriveDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A board whose current directory is on one drive and whose files are in
// a directory of another.
class TwoDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::isalpha(static_cast<unsigned char>(board_.path()[0])) ||
        driveOf(board_.path()) == driveOf(files_.path())) {
      GTEST_SKIP() << "the current directory " << board_.path()
                   << " and the temporary one " << files_.path()
                   << " are not on two drives";
    }
    writeFile(files_.file("CALLERS.LOG"),
              crlfLines({logonLine("Night Owl", "03/15/95", "10:00"),
                         logoffLine("Night Owl", "03/15/95", "10:30")}));
  }

  ProgramResult run(
      const std::string& settings,
      std::vector<std::pair<std::string, std::string>> environment = {}) {
    writeFile(board_.path() + "\\VEXTRL.CFG", settings);
    return runProgram(ProgramRun{VEXTREL_BINARY, board_.path(), "1995-03-15",
                                 std::move(environment)});
  }

  // The files' drive, "C:", and their directory on it.
  std::string filesDrive() const { return files_.path().substr(0, 2); }
  std::string filesDirectory() const { return files_.path().substr(2); }

  CurrentDriveDir board_;
  TempDir files_;
};

TEST_F(TwoDrives, PathsFromTheRootOfAnotherDrive) {
  const std::string bbs = filesDrive() + filesDirectory() + "\\";
  const ProgramResult result = run(settingsFile(bbs, bbs, bbs + "TODAY"));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(listDirectory(files_.path()),
            (std::vector<std::string>{"CALLERS.LOG", "TODAY.ANS", "TODAY.BBS",
                                      "USERS.DAT"}));
  EXPECT_EQ(listDirectory(board_.path()),
            std::vector<std::string>{"VEXTRL.CFG"});
}

TEST_F(TwoDrives, DriveRelativePathsTakeThatDrivesCurrentDirectory) {
  // Windows keeps the current directory of each drive but the current one
  // in a variable named "=X:", as DOS kept one for each drive.
  const std::string drive = filesDrive();
  const ProgramResult result = run(settingsFile(drive, drive, drive + "TODAY"),
                                   {{"=" + drive, files_.path()}});
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(listDirectory(files_.path()),
            (std::vector<std::string>{"CALLERS.LOG", "TODAY.ANS", "TODAY.BBS",
                                      "USERS.DAT"}));
}

TEST_F(TwoDrives, NamesAreCodePage437) {
  // "TüDAY" with the u with diaeresis of code page 437.
  const std::string bbs = files_.path() + "\\";
  const ProgramResult result = run(settingsFile(bbs, bbs,
                                                bbs + "T\x81"
                                                      "DAY"));
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  const std::filesystem::path directory(files_.path());
  EXPECT_TRUE(std::filesystem::exists(directory / L"T\u00FCDAY.BBS"));
  EXPECT_TRUE(std::filesystem::exists(directory / L"T\u00FCDAY.ANS"));
}

TEST_F(TwoDrives, AMissingDriveIsReportedByTheFormOfThePath) {
  const DWORD drives = GetLogicalDrives();
  char missing = 'Q';
  while (missing < 'Z' && (drives & (1u << (missing - 'A'))) != 0) ++missing;
  ASSERT_LT(missing, 'Z') << "every drive letter from Q: to Y: is taken";
  const std::string bbs = files_.path() + "\\";
  const struct {
    std::string logFileDir;
    std::string message;
  } cases[] = {
      {std::string(1, missing) + ":", "Device unavailable"},
      {std::string(1, missing) + ":\\BBS\\", "Path not found"},
  };
  for (const auto& c : cases) {
    const ProgramResult result =
        run(settingsFile(bbs, c.logFileDir, bbs + "TODAY"));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.output.find("\n" + c.message + " in module VEXTRL20"),
              std::string::npos)
        << result.output;
  }
}

}  // namespace
}  // namespace vextrel::testing
