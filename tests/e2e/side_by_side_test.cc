// Several nodes of one board running the program at the same moment, on
// every host: each run succeeds, and afterwards each bulletin and the web
// page are the ones a run on its own writes, whole, with no temporary left
// beside them. The runs
// share one clock, so the board is dated today by the real one.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/today_text.h"
#include "support/user_records.h"

namespace vextrel::testing {
namespace {

// Enough calls that writing a bulletin takes a while.
constexpr int kCalls = 3000;

// How many runs start at once in each round.
constexpr int kNodesInRound[] = {2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 6, 6};

// The files each run renews: both bulletins and the board's web page.
const char* const kBulletins[] = {"TODAY.BBS", "TODAY.ANS", "TODAY.HTM"};

// A board whose log holds kCalls calls of today.
void writeBoard(const TempDir& board) {
  const std::string today = todayText();
  const std::string date =
      today.substr(0, 2) + "/" + today.substr(3, 2) + "/" + today.substr(8, 2);
  std::vector<std::string> lines;
  std::string users;
  for (int call = 0; call < kCalls; ++call) {
    const std::string name = "Node Caller " + std::to_string(call) + "#";
    const std::string logon =
        std::to_string(10 + call % 10) + ":" + std::to_string(10 + call % 50);
    lines.push_back(logonLine(name, date, logon));
    lines.push_back("Downloaded file: NODES.ZIP");
    lines.push_back(logoffLine(name, date, logon));
    if (call % 9 == 0)
      users += userRecord(name, "Town " + std::to_string(call));
  }
  writeFile(board.file("CALLERS.LOG"), crlfLines(lines));
  writeFile(board.file("USERS.DAT"), users);
  writeFile(board.file("VEXTRL.CFG"), settingsFile("", "", "TODAY", "4000"));
}

ProgramRun runIn(const TempDir& board) {
  return {.binary = VEXTREL_BINARY,
          .directory = board.path(),
          .fakeDate = "",
          .environment = {{"VEXTREL_HTML", "TODAY.HTM"}}};
}

TEST(SideBySideTest, RunsAtOnceEachSucceedAndLeaveOneWholeBulletin) {
  TempDir alone;
  writeBoard(alone);
  ASSERT_EQ(runProgram(runIn(alone)).exitStatus, 0);
  const std::vector<std::string> files = listDirectory(alone.path());

  long runs = 0;
  long failed = 0;
  long mixed = 0;
  long leftover = 0;
  for (const int nodes : kNodesInRound) {
    SCOPED_TRACE(std::to_string(nodes) + " at once");
    TempDir board;
    writeBoard(board);
    std::vector<ProgramResult> results(static_cast<std::size_t>(nodes));
    {
      std::vector<std::thread> started;
      for (ProgramResult& result : results) {
        started.emplace_back(
            [&result, &board] { result = runProgram(runIn(board)); });
      }
      for (std::thread& node : started) node.join();
    }
    for (const ProgramResult& result : results) {
      ++runs;
      EXPECT_EQ(result.exitStatus, 0) << result.output;
      failed += result.exitStatus != 0;
    }
    for (const char* bulletin : kBulletins) {
      const bool whole =
          readFile(board.file(bulletin)) == readFile(alone.file(bulletin));
      EXPECT_TRUE(whole) << bulletin;
      mixed += !whole;
    }
    const std::vector<std::string> left = listDirectory(board.path());
    EXPECT_EQ(left, files);
    leftover +=
        static_cast<long>(left.size()) - static_cast<long>(files.size());
  }
  std::cout << "RELIABILITY side-by-side runs=" << runs << " failed=" << failed
            << " mixed=" << mixed << " leftover-temp=" << leftover << std::endl;
}

}  // namespace
}  // namespace vextrel::testing
