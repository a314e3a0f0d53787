// Real limits of the host on the threads and the memory of a run: a limit on
// the address space (ulimit -v), a process limit of an ordinary user
// (ulimit -u) and a pids cgroup, as a container has. The board's caller log
// is large enough to be read ahead by threads, of which such a host starts
// only some or none. Every run must list every one of today's calls, its
// bulletins byte for byte those of a run without limits, or end with "Out of
// memory" and leave the bulletins as they were: never exit 0 with calls
// missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "logscan/caller_log_reader.h"
#include "reliability/board.h"
#include "reliability/figures.h"
#include "reliability/other_user.h"
#include "reliability/process.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

constexpr char kPidsHierarchy[] = "/sys/fs/cgroup/pids";

// The user id the limited runs take, of nobody's group. No account has this
// id, so no other process (another test run as nobody, say) counts against
// the process limit that the runs are given.
constexpr uid_t kLimitedUser = 64917;

// Enough calls for a log of several read-ahead buffers.
constexpr int kLargeBoard = 20000;
// Few enough calls for a log that is read in line.
constexpr int kSmallBoard = 60;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// A board that any user may run, with a copy of the program that any user
// may start, wherever the build lives.
class OpenBoard {
 public:
  explicit OpenBoard(int calls) : files_(boardWithCalls(calls)) {
    chmod(dir_.path().c_str(), 0777);
    chmod(programDir_.path().c_str(), 0755);
    std::filesystem::copy_file(VEXTREL_BINARY, program());
    reset();
  }

  // Puts back the files of the board as they were before any run.
  void reset() const {
    writeDirectory(dir_.path(), files_);
    for (const auto& [name, bytes] : files_) {
      chmod(dir_.file(name).c_str(), 0666);
    }
  }

  std::string path() const { return dir_.path(); }
  std::string program() const { return programDir_.file("vextrel"); }
  const DirectoryContents& files() const { return files_; }

 private:
  TempDir dir_;
  TempDir programDir_;
  DirectoryContents files_;
};

// How a run under a limit ended.
enum class Ending {
  kComplete,     // exit 0, the bulletins of a run without limits
  kOutOfMemory,  // "Out of memory", exit 1, the bulletins as they were
  kCallsLost,    // exit 0, but other bulletins
  kOther,        // any other end
};

struct LimitedRun {
  Ending ending = Ending::kOther;
  std::string output;
  ProcessEnd end;
};

// Runs `command` on `board` from its files before any run, and tells how it
// ended against `complete`, the board's files after a run without limits.
LimitedRun runOn(const OpenBoard& board,
                 const std::vector<std::string>& command,
                 const DirectoryContents& complete) {
  board.reset();
  TempDir console;
  const ProcessEnd end = waitForProcess(
      startProcess(command, board.path(), console.file("output")));
  LimitedRun run{Ending::kOther, readFile(console.file("output")), end};
  const DirectoryContents files = readDirectory(board.path());
  if (end.exitStatus == 0) {
    run.ending = files == complete ? Ending::kComplete : Ending::kCallsLost;
  } else if (end.exitStatus == 1 &&
             run.output.find("\nOut of memory in module VEXTRL20") !=
                 std::string::npos &&
             files == board.files()) {
    run.ending = Ending::kOutOfMemory;
  }
  return run;
}

// `shell` run by bash before it becomes the program, as an ordinary user of
// its own when `asOrdinaryUser`.
std::vector<std::string> limitedCommand(const OpenBoard& board,
                                        const std::string& shell,
                                        bool asOrdinaryUser) {
  // The leak check of a sanitized build starts a thread of its own at the
  // end, which a limit on threads refuses: the run would fail for it.
  const std::string noLeakCheck =
      kSanitized ? "export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                   "detect_leaks=0 && "
                 : "";
  const std::vector<std::string> command = {
      "/bin/bash", "-c", noLeakCheck + shell + " && exec \"$0\"",
      board.program()};
  return asOrdinaryUser ? asUserCommand(kLimitedUser, command) : command;
}

// A pids cgroup of its own while the object lives.
class PidsGroup {
 public:
  PidsGroup()
      : path_(std::string(kPidsHierarchy) + "/vextrel-test-" +
              std::to_string(getpid())) {
    if (mkdir(path_.c_str(), 0755) != 0) error_ = std::strerror(errno);
  }
  ~PidsGroup() {
    if (error_.empty()) rmdir(path_.c_str());
  }
  PidsGroup(const PidsGroup&) = delete;
  PidsGroup& operator=(const PidsGroup&) = delete;

  // Why the group could not be made, or "".
  const std::string& error() const { return error_; }

  // Lets the group's processes have `tasks` processes and threads in all.
  void limit(int tasks) const {
    writeFile(path_ + "/pids.max", std::to_string(tasks));
  }

  // The shell command that moves the shell running it into the group.
  std::string join() const { return "echo $$ > " + path_ + "/cgroup.procs"; }

 private:
  std::string path_;
  std::string error_;
};

// Counts how runs under limits ended, for the figures.
struct Tally {
  long runs = 0;
  long complete = 0;
  long outOfMemory = 0;
  long lost = 0;
  long other = 0;

  void add(const LimitedRun& run, const std::string& limit) {
    ++runs;
    switch (run.ending) {
      case Ending::kComplete:
        ++complete;
        break;
      case Ending::kOutOfMemory:
        ++outOfMemory;
        break;
      case Ending::kCallsLost:
        ++lost;
        break;
      case Ending::kOther:
        ++other;
        break;
    }
    EXPECT_TRUE(run.ending == Ending::kComplete ||
                run.ending == Ending::kOutOfMemory)
        << limit << ": exit status " << run.end.exitStatus << ", signal "
        << run.end.signal << ", output:\n"
        << run.output;
  }

  void print(const char* group) const {
    printFigures(group, {{"runs", runs},
                         {"complete", complete},
                         {"out-of-memory", outOfMemory},
                         {"lost", lost},
                         {"other", other}});
  }
};

// True when the program runs behind the emulator of a cross build, whose
// own address space and threads the limits would count.
bool emulated() { return programCommand(VEXTREL_BINARY).size() > 1; }

class ResourceLimitsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (emulated()) return;
    large_ = new OpenBoard(kLargeBoard);
    small_ = new OpenBoard(kSmallBoard);
    largeComplete_ = new DirectoryContents(completeFiles(*large_));
    smallComplete_ = new DirectoryContents(completeFiles(*small_));
  }
  static void TearDownTestSuite() {
    delete large_;
    delete small_;
    delete largeComplete_;
    delete smallComplete_;
  }
  void SetUp() override {
    if (emulated()) {
      GTEST_SKIP() << "the program runs behind an emulator, whose own "
                      "address space and threads the limits would count";
    }
    ASSERT_TRUE(clockInCentury19())
        << "run under faketime (ctest does), so the log has today's calls";
    ASSERT_GT(large_->files().at("CALLERS.LOG").size(),
              4 * CallerLogReader::kDefaultBufferSize);
    ASSERT_FALSE(largeComplete_->empty());
  }

  // The board's files after a run without limits.
  static DirectoryContents completeFiles(const OpenBoard& board) {
    const std::vector<std::string> command = {board.program()};
    TempDir console;
    board.reset();
    const ProcessEnd end = waitForProcess(
        startProcess(command, board.path(), console.file("output")));
    if (end.exitStatus != 0) return {};
    return readDirectory(board.path());
  }

  // Runs the large board under `shell`; the small board first, when
  // `floor`, and only where the small board, read in line, runs at all:
  // below that the limit stops any program, not the reading ahead. False
  // when the limit was too low to try.
  static bool tryLimit(const std::string& shell, bool asOrdinaryUser,
                       Tally& tally, bool floor = false) {
    if (floor) {
      const LimitedRun small =
          runOn(*small_, limitedCommand(*small_, shell, asOrdinaryUser),
                *smallComplete_);
      if (small.ending != Ending::kComplete) return false;
    }
    tally.add(runOn(*large_, limitedCommand(*large_, shell, asOrdinaryUser),
                    *largeComplete_),
              shell);
    return true;
  }

  static OpenBoard* large_;
  static OpenBoard* small_;
  static DirectoryContents* largeComplete_;
  static DirectoryContents* smallComplete_;
};

OpenBoard* ResourceLimitsTest::large_ = nullptr;
OpenBoard* ResourceLimitsTest::small_ = nullptr;
DirectoryContents* ResourceLimitsTest::largeComplete_ = nullptr;
DirectoryContents* ResourceLimitsTest::smallComplete_ = nullptr;

TEST_F(ResourceLimitsTest, AddressSpaceLimits) {
  if (kSanitized) {
    GTEST_SKIP() << "built with AddressSanitizer, whose shadow memory needs "
                    "more address space than any limit tried";
  }
  Tally tally;
  long lowestComplete = 0;
  for (long kib = 8000; kib <= 64000; kib += 2000) {
    const std::string shell = "ulimit -v " + std::to_string(kib);
    const long before = tally.complete;
    if (!tryLimit(shell, false, tally, true)) continue;
    if (tally.complete > before && lowestComplete == 0) lowestComplete = kib;
  }
  tally.print("address-space-limits");
  printFigures("address-space-limits",
               {{"lowest-complete-kib", lowestComplete}});
  EXPECT_GT(tally.runs, 0) << "no limit let even the small board run";
  // The threads' stacks are what they need, so a limit well above the
  // memory the run uses lets it read ahead and finish.
  const LimitedRun at40MB =
      runOn(*large_, limitedCommand(*large_, "ulimit -v 40000", false),
            *largeComplete_);
  EXPECT_EQ(at40MB.ending, Ending::kComplete) << at40MB.output;
}

TEST_F(ResourceLimitsTest, ProcessLimitsOfAnOrdinaryUser) {
  const std::string reason = whyNotAsAnotherUser();
  if (!reason.empty()) GTEST_SKIP() << reason;
  Tally tally;
  for (int processes = 1; processes <= 6; ++processes) {
    tryLimit("ulimit -u " + std::to_string(processes), true, tally);
  }
  tally.print("process-limits");
}

TEST_F(ResourceLimitsTest, PidsLimitsOfAContainer) {
  const PidsGroup group;
  if (!group.error().empty()) {
    GTEST_SKIP() << "cannot make a pids cgroup in " << kPidsHierarchy << " ("
                 << group.error() << "): needs cgroup v1 pids and root";
  }
  Tally tally;
  for (int tasks = 1; tasks <= 6; ++tasks) {
    group.limit(tasks);
    tryLimit(group.join(), false, tally);
  }
  tally.print("pids-limits");
}

}  // namespace
}  // namespace vextrel::testing
