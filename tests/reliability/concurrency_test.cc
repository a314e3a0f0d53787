// Several nodes of one board running the program at the same moment: every
// run succeeds and each bulletin is afterwards one complete bulletin, the
// same that a run on its own writes, since every run reads the same files.
#include <gtest/gtest.h>

#include <vector>

#include "reliability/board.h"
#include "reliability/figures.h"
#include "reliability/process.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

constexpr int kCalls = 10000;
constexpr int kNodes = 20;

struct Round {
  const char* name;
  bool userFilePresent;  // when missing, the runs race to create it
};

const Round kRounds[] = {
    {"with the user file", true},
    {"with the user file again", true},
    {"with the user file a third time", true},
    {"without a user file", false},
};

DirectoryContents boardFor(const Round& round) {
  DirectoryContents board = boardWithCalls(kCalls);
  if (!round.userFilePresent) board.erase("USERS.DAT");
  return board;
}

// What one run alone leaves on `board`.
DirectoryContents aloneOn(const DirectoryContents& board) {
  TempDir dir;
  writeDirectory(dir.path(), board);
  EXPECT_EQ(
      waitForProcess(startProcess(programCommand(VEXTREL_BINARY), dir.path()))
          .exitStatus,
      0);
  return readDirectory(dir.path());
}

TEST(ConcurrencyTest, RunsStartedTogetherEachLeaveOneWholeBulletin) {
  ASSERT_TRUE(clockInCentury19())
      << "run under faketime (ctest does), so the log has today's calls";
  long runs = 0;
  long failed = 0;
  long bulletins = 0;
  long mixed = 0;
  long leftover = 0;
  for (const Round& round : kRounds) {
    SCOPED_TRACE(round.name);
    const DirectoryContents board = boardFor(round);
    const DirectoryContents expected = aloneOn(board);
    TempDir dir;
    writeDirectory(dir.path(), board);

    std::vector<pid_t> nodes;
    {
      StartGate gate;
      for (int node = 0; node < kNodes; ++node) {
        nodes.push_back(startProcess(programCommand(VEXTREL_BINARY), dir.path(),
                                     "", &gate));
      }
      gate.open();
    }
    for (const pid_t node : nodes) {
      ++runs;
      const ProcessEnd end = waitForProcess(node);
      EXPECT_EQ(end.exitStatus, 0) << "signal " << end.signal;
      failed += end.exitStatus != 0;
    }

    const DirectoryContents after = readDirectory(dir.path());
    for (const char* bulletin : kRenewedFiles) {
      ++bulletins;
      const bool whole = after.contains(bulletin) &&
                         after.at(bulletin) == expected.at(bulletin);
      EXPECT_TRUE(whole) << bulletin;
      mixed += !whole;
    }
    leftover += static_cast<long>(temporaryBulletins(dir.path()).size());
    EXPECT_EQ(differences(after, expected), "");
  }
  printFigures("concurrency",
               {{"rounds", static_cast<long>(std::size(kRounds))},
                {"runs", runs},
                {"failed", failed},
                {"bulletins", bulletins},
                {"mixed", mixed},
                {"leftover-temp", leftover}});
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(leftover, 0);
}

}  // namespace
}  // namespace vextrel::testing
