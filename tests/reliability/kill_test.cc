// The program killed with SIGKILL at random moments of a run on a board of
// thousands of calls: each bulletin is afterwards either the one of the
// earlier run or the complete new one, never a mix or a part.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "reliability/board.h"
#include "reliability/figures.h"
#include "reliability/process.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Bulletins of well over a megabyte, so that most kills land while writing.
constexpr int kCalls = 20000;
constexpr int kKills = 30;
// Fixed, so that a failure can be repeated.
constexpr unsigned kSeed = 19951015;

Clock::duration timedRun(const std::string& directory) {
  const Clock::time_point start = Clock::now();
  const ProcessEnd end = waitForProcess(startProcess(programCommand(VEXTREL_BINARY), directory));
  EXPECT_EQ(end.exitStatus, 0);
  return Clock::now() - start;
}

TEST(KillTest, EachBulletinIsTheOldOrTheNewOneAfterSigkill) {
  const DirectoryContents board = boardWithCalls(kCalls);
  TempDir dir;
  writeDirectory(dir.path(), board);

  // The new bulletins, and how long a whole run takes.
  Clock::duration longest{};
  for (int i = 0; i < 3; ++i) {
    writeDirectory(dir.path(), board);
    longest = std::max(longest, timedRun(dir.path()));
  }
  const DirectoryContents fresh = readDirectory(dir.path());
  ASSERT_NE(fresh.at(kPlainBulletin), board.at(kPlainBulletin));
  std::cout << "a whole run takes up to "
            << std::chrono::duration_cast<std::chrono::milliseconds>(longest)
                   .count()
            << " ms; kills spread over that time, seed " << kSeed << "\n";

  std::mt19937 engine(kSeed);
  std::uniform_int_distribution<Clock::rep> moment(0, longest.count());
  long killed = 0;
  long broken = 0;
  long leftover = 0;
  long keptOld = 0;
  long madeNew = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    writeDirectory(dir.path(), board);
    const Clock::duration delay(moment(engine));
    const pid_t pid = startProcess(programCommand(VEXTREL_BINARY), dir.path());
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    killed += waitForProcess(pid).signal == SIGKILL;

    const DirectoryContents after = readDirectory(dir.path());
    for (const char* bulletin : {kPlainBulletin, kColourBulletin}) {
      const std::string& bytes = after.at(bulletin);
      if (bytes == board.at(bulletin)) {
        ++keptOld;
      } else if (bytes == fresh.at(bulletin)) {
        ++madeNew;
      } else {
        ++broken;
        ADD_FAILURE() << bulletin << " broken after a kill at "
                      << std::chrono::duration_cast<std::chrono::microseconds>(
                             delay)
                             .count()
                      << " us: " << bytes.size() << " bytes";
      }
    }
    for (const char* unchanged : {"VEXTRL.CFG", "CALLERS.LOG", "USERS.DAT"}) {
      EXPECT_EQ(after.at(unchanged), board.at(unchanged)) << unchanged;
    }
    leftover += static_cast<long>(temporaryBulletins(dir.path()).size());
    removeTemporaryBulletins(dir.path());
  }
  printFigures("kill", {{"runs", kKills},
                        {"killed-while-running", killed},
                        {"bulletins-old", keptOld},
                        {"bulletins-new", madeNew},
                        {"broken", broken},
                        {"leftover-temp", leftover}});
  EXPECT_EQ(broken, 0);
}

}  // namespace
}  // namespace vextrel::testing
