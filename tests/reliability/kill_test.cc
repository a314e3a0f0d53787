// The program killed with SIGKILL at random moments of a run on a board of
// thousands of calls: each bulletin is afterwards either the one of the
// earlier run or the complete new one, never a mix or a part, and the next
// run removes the temporary files that the killed one left. A run that is
// alive keeps its temporary file whatever other runs do meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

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

TEST(KillTest, EachBulletinIsTheOldOrTheNewOneAfterSigkill) {
  const DirectoryContents board = boardWithCalls(kCalls);
  TempDir dir;
  // The new bulletins, and how long a whole run takes.
  const auto [fresh, longest] =
      faultlessRuns(programCommand(VEXTREL_BINARY), board, dir.path());
  ASSERT_NE(fresh.at(kPlainBulletin), board.at(kPlainBulletin));
  std::cout
      << "a whole run takes up to "
      << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()
      << " ms; kills spread over that time, seed " << kSeed << "\n";

  std::mt19937 engine(kSeed);
  std::uniform_int_distribution<Clock::rep> moment(0, longest.count());
  long killed = 0;
  long broken = 0;
  long leftover = 0;
  long leftAfterNextRun = 0;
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
    for (const char* bulletin : kRenewedFiles) {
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

    // The next run finds the temporaries of the killed one unlocked.
    timedRun(programCommand(VEXTREL_BINARY), dir.path());
    EXPECT_EQ(differences(readDirectory(dir.path()), fresh), "");
    const std::size_t left = temporaryBulletins(dir.path()).size();
    EXPECT_EQ(left, 0u);
    leftAfterNextRun += static_cast<long>(left);
    removeTemporaryBulletins(dir.path());
  }
  printFigures("kill", {{"runs", kKills},
                        {"killed-while-running", killed},
                        {"bulletins-old", keptOld},
                        {"bulletins-new", madeNew},
                        {"broken", broken},
                        {"leftover-temp", leftover},
                        {"leftover-after-next-run", leftAfterNextRun}});
  EXPECT_EQ(broken, 0);
}

// The inode of `path`, or 0 when there is no such file.
ino_t inodeOf(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// True when a run holds the lock of temporary `path`: a run that is between
// creating its temporary and locking it has not claimed it yet, and another
// run may rightly remove it then (the first then makes a new one).
bool isLocked(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const bool locked =
      fcntl(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
  close(fd);
  return locked;
}

// A run stopped (SIGSTOP) while it holds its locked temporary file, or pid 0
// when no try caught one in time.
struct HeldRun {
  pid_t pid = 0;
  std::string temporary;  // host path
};

HeldRun stopWhileWriting(const std::string& directory,
                         const DirectoryContents& board) {
  constexpr int kTries = 50;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    writeDirectory(directory, board);
    const pid_t pid = startProcess(programCommand(VEXTREL_BINARY), directory);
    std::vector<std::string> found;
    while (found.empty()) {
      found = temporaryBulletins(directory);
      if (found.empty() && waitpid(pid, nullptr, WNOHANG) == pid) break;
    }
    if (found.empty()) continue;
    ::kill(pid, SIGSTOP);
    const std::string temporary = directory + "/" + found.front();
    if (isLocked(temporary)) return {pid, temporary};
    // It was put in place, or not locked yet, when the run stopped.
    ::kill(pid, SIGCONT);
    waitForProcess(pid);
  }
  return {};
}

TEST(KillTest, ALiveRunsTemporaryIsLeftAndAKilledRunsIsRemoved) {
  const DirectoryContents board = boardWithCalls(kCalls);
  TempDir dir;
  const DirectoryContents fresh =
      faultlessRuns(programCommand(VEXTREL_BINARY), board, dir.path()).fresh;

  const HeldRun held = stopWhileWriting(dir.path(), board);
  if (held.pid == 0) {
    GTEST_SKIP() << "no run could be stopped while it wrote a bulletin: "
                    "the machine writes them faster than it can look";
  }
  const ino_t inode = inodeOf(held.temporary);

  // Another run while the first is alive, only stopped: its file stays.
  writeDirectory(dir.path(), board);
  timedRun(programCommand(VEXTREL_BINARY), dir.path());
  EXPECT_EQ(inodeOf(held.temporary), inode) << held.temporary;

  // Let go, the first run finishes as if nothing had happened.
  ::kill(held.pid, SIGCONT);
  EXPECT_EQ(waitForProcess(held.pid).exitStatus, 0);
  EXPECT_EQ(differences(readDirectory(dir.path()), fresh), "");

  // Killed while stopped, a run leaves its file; the next run removes it.
  const HeldRun killed = stopWhileWriting(dir.path(), board);
  ASSERT_NE(killed.pid, 0);
  ::kill(killed.pid, SIGKILL);
  waitForProcess(killed.pid);
  EXPECT_NE(inodeOf(killed.temporary), 0u);
  timedRun(programCommand(VEXTREL_BINARY), dir.path());
  EXPECT_EQ(inodeOf(killed.temporary), 0u) << killed.temporary;
  EXPECT_EQ(differences(readDirectory(dir.path()), fresh), "");
}

}  // namespace
}  // namespace vextrel::testing
