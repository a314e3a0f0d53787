// Runs under a real limit of open files (RLIMIT_NOFILE), from the smallest
// that lets the program start upwards. Under every limit a run either writes
// exactly the bulletins of a run without the limit, or fails with its report
// line and leaves the earlier bulletins in place. The board's time zone,
// fourteen hours ahead of UTC, makes a wrong "today" show: a clock that fell
// back to UTC would list the calls of the zone's yesterday.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "reliability/board.h"
#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

// The sanitizers' runtime needs descriptors of its own for some of its checks
// (a pipe to test memory) and reports false faults when none is free.
#if defined(__SANITIZE_ADDRESS__)
#define VEXTREL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXTREL_SANITIZED 1
#endif
#endif

namespace vextrel::testing {
namespace {

constexpr char kZone[] = "Pacific/Kiritimati";
constexpr std::time_t kZoneOffsetSeconds = 14 * 3600;  // no summer time

// The highest limit tried; a run needs far fewer files than this.
constexpr rlim_t kHighestLimit = 16;

struct Finished {
  int exitStatus = -1;  // -1 when the program did not exit normally
  std::string output;
};

// Runs the program in `directory` with TZ=kZone, only standard input,
// output and error open, and at most `limit` open files.
Finished runWithFileLimit(const std::string& directory, rlim_t limit) {
  TempDir console;
  const std::string outputPath = console.file("output");
  const pid_t child = fork();
  if (child == 0) {
    const int input = open("/dev/null", O_RDONLY);
    const int sink = open(outputPath.c_str(), O_WRONLY | O_CREAT, 0644);
    if (input < 0 || sink < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(input, 0);
    dup2(sink, 1);
    dup2(sink, 2);
    close_range(3, ~0U, 0);
    const rlimit files{limit, limit};
    if (setrlimit(RLIMIT_NOFILE, &files) != 0) _exit(126);
    setenv("TZ", kZone, 1);
    execl(VEXTREL_BINARY, VEXTREL_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Finished finished;
  if (WIFEXITED(status)) finished.exitStatus = WEXITSTATUS(status);
  finished.output = readFile(outputPath);
  return finished;
}

// The date `moment` falls on at `offset` seconds from UTC, as "MM/DD/YY".
std::string logDate(std::time_t moment, std::time_t offset) {
  const std::time_t shifted = moment + offset;
  std::tm date{};
  gmtime_r(&shifted, &date);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.tm_mon + 1,
                date.tm_mday, date.tm_year % 100);
  return text;
}

// Settings, an empty user file, bulletins of an earlier run, and a log of
// two calls on the zone's yesterday (UTC's today) and two on its today.
DirectoryContents zoneBoard(const std::string& yesterday,
                            const std::string& today) {
  return {
      {"VEXTRL.CFG", settingsFile("", "", "TODAY")},
      {"USERS.DAT", ""},
      {"CALLERS.LOG", crlfLines({logonLine("Yester One", yesterday, "10:00"),
                                 logoffLine("Yester One", yesterday, "10:20"),
                                 logonLine("Yester Two", yesterday, "23:10"),
                                 logoffLine("Yester Two", yesterday, "23:30"),
                                 logonLine("Early Lark", today, "00:40"),
                                 logoffLine("Early Lark", today, "00:55"),
                                 logonLine("Second Lark", today, "01:05"),
                                 logoffLine("Second Lark", today, "01:15")})},
      {kPlainBulletin, crlfLines({"Yesterday on the board"})},
      {kColourBulletin, crlfLines({"\x1b[1;36mYesterday on the board"})},
  };
}

TEST(DescriptorLimitTest, EveryLimitGivesTheZonesTodayOrItsReport) {
#ifdef VEXTREL_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime needs free descriptors of its own "
               << "and reports false faults under a tight limit";
#endif
  if (programCommand(VEXTREL_BINARY).size() > 1) {
    GTEST_SKIP() << "the emulator that runs a cross-built program needs free "
                 << "descriptors of its own";
  }
  if (!std::filesystem::exists("/usr/share/zoneinfo/" + std::string(kZone))) {
    GTEST_SKIP() << "the host has no time zone " << kZone;
  }
  const std::time_t now = std::time(nullptr);
  const std::string yesterday = logDate(now, 0);
  const std::string today = logDate(now, kZoneOffsetSeconds);
  if (yesterday == today) {
    GTEST_SKIP() << "UTC and " << kZone << " have the same date now (run "
                 << "under faketime at noon, as ctest does)";
  }
  const DirectoryContents board = zoneBoard(yesterday, today);

  TempDir unlimited;
  writeDirectory(unlimited.path(), board);
  ASSERT_EQ(runWithFileLimit(unlimited.path(), kHighestLimit).exitStatus, 0);
  const DirectoryContents expected = readDirectory(unlimited.path());
  const std::string& plain = expected.at(kPlainBulletin);
  ASSERT_NE(plain.find("Early Lark"), std::string::npos) << plain;
  ASSERT_EQ(plain.find("Yester One"), std::string::npos) << plain;

  rlim_t smallestThatRan = 0;
  for (rlim_t limit = 3; limit <= kHighestLimit; ++limit) {
    SCOPED_TRACE("at most " + std::to_string(limit) + " open files");
    TempDir dir;
    writeDirectory(dir.path(), board);
    const Finished run = runWithFileLimit(dir.path(), limit);
    const DirectoryContents after = readDirectory(dir.path());
    if (run.exitStatus == 0) {
      EXPECT_EQ(after, expected) << differences(after, expected);
      if (smallestThatRan == 0) smallestThatRan = limit;
      continue;
    }
    EXPECT_EQ(after, board) << run.output << differences(after, board);
    // Once the program has shown its banner it ends with its report line.
    if (run.output.find("Vextrel v2.0") != std::string::npos) {
      EXPECT_EQ(run.exitStatus, 1) << run.output;
      EXPECT_NE(run.output.find(" in module VEXTRL20 at address "),
                std::string::npos)
          << run.output;
    }
  }
  EXPECT_NE(smallestThatRan, 0u);
  std::printf("smallest limit of open files that wrote the bulletins: %d\n",
              static_cast<int>(smallestThatRan));
}

}  // namespace
}  // namespace vextrel::testing
