// Every file operation of a run made to fail in turn, one at a time, with
// each host error the system reports. The run must stop with the message of
// the failure tables and exit status 1, write nothing after its report,
// leave no temporary file, and change no file but a bulletin it had already
// finished. The run goes on in this process, with the platform layer's fault
// hook choosing the failing call.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/failure_messages.h"
#include "logscan/caller_log_reader.h"
#include "logscan/read_ahead.h"
#include "platform/fault_hook.h"
#include "reliability/board.h"
#include "reliability/figures.h"
#include "run/run_sequence.h"
#include "support/temp_dir.h"
#include "support/thread_faults.h"

namespace vextrel::testing {
namespace {

constexpr std::string_view kBoardName = "Fault Board";

// Enough calls that each bulletin takes more than one write.
constexpr int kCalls = 900;

// One question the platform layer put to the fault hook.
struct HookCall {
  FileOperation operation;
  std::string path;
  bool operator==(const HookCall&) const = default;
};

// Fails the call numbered `failAt` (from 0) with `error`, of the calls on
// `path` or of all when it is empty, and records all.
class FaultPlan {
 public:
  static constexpr std::size_t kNever = static_cast<std::size_t>(-1);

  FaultPlan(std::size_t failAt, int error, std::string path = "")
      : failAt_(failAt), error_(error), path_(std::move(path)) {}

  int ask(FileOperation operation, std::string_view path) {
    calls_.push_back({operation, std::string(path)});
    if (!path_.empty() && path != path_) return 0;
    return counted_++ == failAt_ ? error_ : 0;
  }
  const std::vector<HookCall>& calls() const { return calls_; }

 private:
  std::size_t failAt_;
  int error_;
  std::string path_;
  std::size_t counted_ = 0;
  std::vector<HookCall> calls_;
};

// The calls of `calls` on `path`, in order.
std::vector<HookCall> callsOn(const std::vector<HookCall>& calls,
                              std::string_view path) {
  std::vector<HookCall> on;
  for (const HookCall& call : calls) {
    if (call.path == path) on.push_back(call);
  }
  return on;
}

// Runs in `directory` while it lives.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& directory)
      : previous_(getcwd(nullptr, 0)) {
    if (chdir(directory.c_str()) != 0) ADD_FAILURE() << "chdir " << directory;
  }
  ~WorkingDirectory() {
    if (chdir(previous_) != 0) ADD_FAILURE() << "chdir back";
    free(previous_);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  char* previous_;
};

// Sends standard output to file `path` until finish().
class CapturedOutput {
 public:
  explicit CapturedOutput(std::string path) : path_(std::move(path)) {
    std::fflush(stdout);
    saved_ = dup(1);
    const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 1);
    close(file);
  }
  ~CapturedOutput() { restore(); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Puts standard output back and gives what was written meanwhile.
  std::string finish() {
    restore();
    return readFile(path_);
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
  }

  std::string path_;
  int saved_ = -1;
};

// How many files this process has open.
std::size_t openDescriptors() { return listDirectory("/proc/self/fd").size(); }

// What one run in this process did.
struct Outcome {
  int exitStatus = -1;
  long descriptorsLeftOpen = 0;
  std::string console;
  std::vector<HookCall> calls;
  DirectoryContents files;
};

Outcome runBoard(const DirectoryContents& board, FaultPlan plan) {
  TempDir boardDir;
  TempDir consoleDir;
  writeDirectory(boardDir.path(), board);
  Outcome outcome;
  const std::size_t openBefore = openDescriptors();
  {
    WorkingDirectory inBoard(boardDir.path());
    CapturedOutput console(consoleDir.file("console"));
    setFaultHook([&plan](FileOperation operation, std::string_view path) {
      return plan.ask(operation, path);
    });
    outcome.exitStatus = runProgram(kBoardName);
    setFaultHook({});
    outcome.console = console.finish();
  }
  outcome.descriptorsLeftOpen =
      static_cast<long>(openDescriptors()) - static_cast<long>(openBefore);
  outcome.calls = plan.calls();
  outcome.files = readDirectory(boardDir.path());
  return outcome;
}

const char* operationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return "open";
    case FileOperation::kRead:
      return "read";
    case FileOperation::kWrite:
      return "write";
    case FileOperation::kFlush:
      return "flush";
    case FileOperation::kRename:
      return "rename";
    case FileOperation::kClose:
      return "close";
    case FileOperation::kLock:
      return "lock";
  }
  return "?";
}

bool writesData(FileOperation operation) {
  return operation == FileOperation::kWrite ||
         operation == FileOperation::kFlush ||
         operation == FileOperation::kRename;
}

// A host error and the message it gives, by the way the failing call used
// the file. The user file's ENOENT and refusals have no message of their
// own: the file is then opened another way (see expectedMessage).
struct HostError {
  int error;
  const char* name;
  std::string_view readOnlyOpen;  // the settings file and the caller log
  std::string_view userFileOpen;
  std::string_view bulletinOpen;  // replacing the bulletin, creating its copy
  std::string_view transfer;      // read, write, flush, close
  std::string_view replace;       // renaming the finished copy over it
};

const HostError kHostErrors[] = {
    {ENOENT, "ENOENT", msg::kFileNotFound, "", msg::kPathNotFound,
     msg::kDeviceIoError, msg::kDeviceIoError},
    {ENOTDIR, "ENOTDIR", msg::kPathNotFound, msg::kPathNotFound,
     msg::kPathNotFound, msg::kDeviceIoError, msg::kDeviceIoError},
    {ENAMETOOLONG, "ENAMETOOLONG", msg::kBadFileName, msg::kBadFileName,
     msg::kBadFileName, msg::kDeviceIoError, msg::kDeviceIoError},
    {EACCES, "EACCES", msg::kAccessError, "", msg::kAccessError,
     msg::kPermissionDenied, msg::kAccessError},
    {EPERM, "EPERM", msg::kAccessError, "", msg::kAccessError,
     msg::kPermissionDenied, msg::kAccessError},
    {EROFS, "EROFS", msg::kPermissionDenied, "", msg::kPermissionDenied,
     msg::kPermissionDenied, msg::kPermissionDenied},
    {EISDIR, "EISDIR", msg::kAccessError, msg::kAccessError, msg::kAccessError,
     msg::kDeviceIoError, msg::kAccessError},
    {EBUSY, "EBUSY", msg::kPermissionDenied, msg::kPermissionDenied,
     msg::kPermissionDenied, msg::kDeviceIoError, msg::kPermissionDenied},
    {ENOSPC, "ENOSPC", msg::kFileNotFound, msg::kAccessError,
     msg::kTooManyFiles, msg::kDiskFull, msg::kDiskFull},
    {EDQUOT, "EDQUOT", msg::kFileNotFound, msg::kAccessError,
     msg::kTooManyFiles, msg::kDiskFull, msg::kDiskFull},
    {EFBIG, "EFBIG", msg::kFileNotFound, msg::kAccessError, msg::kTooManyFiles,
     msg::kDiskFull, msg::kDiskFull},
    {EMFILE, "EMFILE", msg::kFileNotFound, msg::kAccessError,
     msg::kTooManyFiles, msg::kDeviceIoError, msg::kDeviceIoError},
    {EEXIST, "EEXIST", msg::kFileNotFound, msg::kAccessError,
     msg::kTooManyFiles, msg::kDeviceIoError, msg::kDeviceIoError},
    {ENXIO, "ENXIO", msg::kDeviceUnavailable, msg::kDeviceUnavailable,
     msg::kDeviceUnavailable, msg::kDeviceUnavailable, msg::kDeviceUnavailable},
    {ENOTCONN, "ENOTCONN", msg::kDeviceTimeout, msg::kDeviceTimeout,
     msg::kDeviceTimeout, msg::kDeviceTimeout, msg::kDeviceTimeout},
    {ESTALE, "ESTALE", msg::kDeviceIoError, msg::kDeviceIoError,
     msg::kDeviceIoError, msg::kDeviceIoError, msg::kDeviceIoError},
    {ETIMEDOUT, "ETIMEDOUT", msg::kDeviceTimeout, msg::kDeviceTimeout,
     msg::kDeviceTimeout, msg::kDeviceTimeout, msg::kDeviceTimeout},
    {ENOMEDIUM, "ENOMEDIUM", msg::kDiskNotReady, msg::kDiskNotReady,
     msg::kDiskNotReady, msg::kDiskNotReady, msg::kDiskNotReady},
    {EMEDIUMTYPE, "EMEDIUMTYPE", msg::kDiskMediaError, msg::kDiskMediaError,
     msg::kDiskMediaError, msg::kDiskMediaError, msg::kDiskMediaError},
    {EIO, "EIO", msg::kDeviceIoError, msg::kDeviceIoError, msg::kDeviceIoError,
     msg::kDeviceIoError, msg::kDeviceIoError},
    {EINTR, "EINTR", "", "", "", "", ""},
};

// A bulletin or the web page, which is opened and written as they are.
// The time zone's file, named by an absolute path, unlike the board's files.
bool isZoneFile(const std::string& path) { return path.starts_with('/'); }

bool isBulletin(const std::string& path) {
  return path == kPlainBulletin || path == kColourBulletin || path == kWebPage;
}

// One point of the clean run at which a fault is injected.
struct FaultPoint {
  std::size_t index;
  HookCall call;
  int earlierOpens;  // opens of the same file before this call in the run
};

// The message the run stops with, or "" when it goes on to the end.
std::string_view expectedMessage(const FaultPoint& point,
                                 const HostError& host) {
  // An interrupted call is made again.
  if (host.error == EINTR) return "";
  const std::string& path = point.call.path;
  if (isZoneFile(path)) {
    // A zone the host does not have is UTC, as the C library has it.
    if (point.call.operation == FileOperation::kOpen) {
      const bool missing = host.error == ENOENT || host.error == ENOTDIR ||
                           host.error == ENAMETOOLONG;
      return missing ? "" : host.readOnlyOpen;
    }
    return host.transfer;
  }
  switch (point.call.operation) {
    case FileOperation::kOpen:
      if (path == "USERS.DAT") {
        // Missing: creating it finds it there and opens it again.
        if (host.error == ENOENT) return "";
        // Refused: opened for writing only, enough to measure, not to read.
        if (host.error == EACCES || host.error == EPERM ||
            host.error == EISDIR || host.error == EROFS) {
          return point.earlierOpens == 0 ? "" : msg::kAccessError;
        }
        return host.userFileOpen;
      }
      if (isBulletin(path)) {
        // The second open creates the copy; a name taken gives another.
        if (point.earlierOpens == 1 && host.error == EEXIST) return "";
        return host.bulletinOpen;
      }
      return host.readOnlyOpen;
    case FileOperation::kClose:
      // A file only read has given all it holds.
      if (!isBulletin(path)) return "";
      return host.transfer;
    case FileOperation::kRename:
      return host.replace;
    case FileOperation::kLock:
      // A copy taken by another run is made anew; one the host cannot lock
      // is written unlocked.
      return "";
    default:
      return host.transfer;
  }
}

std::vector<FaultPoint> faultPoints(const std::vector<HookCall>& calls) {
  std::vector<FaultPoint> points;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    int earlierOpens = 0;
    for (std::size_t j = 0; j < i; ++j) {
      earlierOpens += calls[j].path == calls[i].path &&
                      calls[j].operation == FileOperation::kOpen;
    }
    points.push_back({i, calls[i], earlierOpens});
  }
  return points;
}

class FaultInjectionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    board_ = new DirectoryContents(boardWithCalls(kCalls));
    clean_ = new Outcome(runBoard(*board_, FaultPlan(FaultPlan::kNever, 0)));
  }
  static void TearDownTestSuite() {
    delete board_;
    delete clean_;
  }
  void SetUp() override {
    ASSERT_TRUE(clockInCentury19())
        << "run under faketime (ctest does), so the log has today's calls";
    ASSERT_EQ(clean_->exitStatus, 0) << clean_->console;
  }

  static const DirectoryContents& board() { return *board_; }
  static const Outcome& clean() { return *clean_; }

 private:
  static DirectoryContents* board_;
  static Outcome* clean_;
};

DirectoryContents* FaultInjectionTest::board_ = nullptr;
Outcome* FaultInjectionTest::clean_ = nullptr;

TEST_F(FaultInjectionTest, CleanRunUsesTheFilesInTheRunOrder) {
  std::vector<std::string> uses;
  for (const HookCall& call : clean().calls) {
    if (uses.empty() || uses.back() != call.path) uses.push_back(call.path);
  }
  // The time zone's file first, while no other is open.
  ASSERT_FALSE(uses.empty());
  EXPECT_TRUE(isZoneFile(uses.front())) << uses.front();
  uses.erase(uses.begin());
  // Both bulletins and the page are written whole before any is put in
  // place.
  EXPECT_EQ(uses, (std::vector<std::string>{
                      "VEXTRL.CFG", "USERS.DAT", "CALLERS.LOG", "USERS.DAT",
                      kPlainBulletin, kColourBulletin, kWebPage, kPlainBulletin,
                      kColourBulletin, kWebPage}));
  for (const char* bulletin : kRenewedFiles) {
    EXPECT_NE(clean().files.at(bulletin), board().at(bulletin));
  }
  EXPECT_NE(clean().files.at(kPlainBulletin).find("Town 700"),
            std::string::npos);
  EXPECT_EQ(differences(clean().files, board()).find("extra"),
            std::string::npos);
}

TEST_F(FaultInjectionTest, EveryOperationFailingInTurnWithEveryHostError) {
  const std::vector<HookCall>& cleanCalls = clean().calls;

  long faults = 0;
  long intact = 0;
  long reported = 0;
  long laterFileFaults = 0;  // in a renewed file after the plain bulletin
  long renewedOnFailure = 0;
  const std::vector<FaultPoint> points = faultPoints(cleanCalls);
  for (const FaultPoint& point : points) {
    for (const HostError& host : kHostErrors) {
      const std::string where =
          std::string(operationName(point.call.operation)) + " " +
          point.call.path + " (call " + std::to_string(point.index) +
          ") failing with " + host.name;
      SCOPED_TRACE(where);
      const Outcome run = runBoard(board(), FaultPlan(point.index, host.error));
      const std::string_view message = expectedMessage(point, host);
      ++faults;

      // The run is the clean one up to the fault.
      ASSERT_GT(run.calls.size(), point.index);
      EXPECT_TRUE(std::equal(cleanCalls.begin(),
                             cleanCalls.begin() + point.index + 1,
                             run.calls.begin()));

      DirectoryContents expectedFiles = clean().files;
      if (message.empty()) {
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.console, clean().console);
      } else {
        ++reported;
        EXPECT_EQ(run.exitStatus, 1);
        const std::regex report(
            "\n" + std::string(message) +
            " in module VEXTRL20 at address [0-9A-F]{4}:[0-9A-F]{4}\n");
        const std::string& banner = clean().console;
        EXPECT_TRUE(run.console.starts_with(banner) &&
                    std::regex_match(run.console.substr(banner.size()), report))
            << run.console;
        // After the fault only the failing file is touched, and not written.
        for (std::size_t j = point.index + 1; j < run.calls.size(); ++j) {
          EXPECT_EQ(run.calls[j].path, point.call.path);
          EXPECT_FALSE(writesData(run.calls[j].operation))
              << operationName(run.calls[j].operation);
        }
        // Both bulletins and the page are renewed, or none.
        expectedFiles = board();
        laterFileFaults +=
            point.call.path == kColourBulletin || point.call.path == kWebPage;
        bool renewed = false;
        for (const char* file : kRenewedFiles) {
          renewed = renewed || run.files.at(file) != board().at(file);
        }
        renewedOnFailure += renewed;
      }
      EXPECT_EQ(run.descriptorsLeftOpen, 0);
      const std::string changes = differences(run.files, expectedFiles);
      EXPECT_EQ(changes, "");
      intact += changes.empty();
    }
  }
  printFigures("fault-injection", {{"points", static_cast<long>(points.size())},
                                   {"faults", faults},
                                   {"reported", reported},
                                   {"harmless", faults - reported},
                                   {"later-file-faults", laterFileFaults},
                                   {"renewed-with-failure", renewedOnFailure},
                                   {"intact", intact}});
  EXPECT_EQ(intact, faults);
}

// A log of several buffers is read ahead by threads of their own, each at
// its own offset: a read that fails there ends the run just as one of a
// small log does. Only the last read may instead be one that a thread made
// past the log's end, which no one reads. Where the host has processors to
// spare, the user file is read beside the log, its calls among the log's.
TEST_F(FaultInjectionTest, AReadFailingAheadOfTheScanEndsTheRunTheSameWay) {
  const std::string log = "CALLERS.LOG";
  const HookCall logRead{FileOperation::kRead, log};
  const HookCall logClose{FileOperation::kClose, log};
  // Each buffer a thread holds may be read to the end of the log: a read
  // that fills it, and one that finds the end.
  const std::size_t readsInFlight =
      2 * ReadAhead::kBuffersPerThread * ReadAhead::kMostThreads;
  const DirectoryContents large = boardWithCalls(20000);
  ASSERT_GT(large.at("CALLERS.LOG").size(),
            4 * CallerLogReader::kDefaultBufferSize);
  const Outcome cleanRun = runBoard(large, FaultPlan(FaultPlan::kNever, 0));
  ASSERT_EQ(cleanRun.exitStatus, 0) << cleanRun.console;
  // The log's reads, numbered among the calls on the log.
  const std::vector<HookCall> cleanLogCalls = callsOn(cleanRun.calls, log);
  std::vector<std::size_t> logReads;
  for (std::size_t i = 0; i < cleanLogCalls.size(); ++i) {
    if (cleanLogCalls[i] == logRead) {
      logReads.push_back(i);
    }
  }
  ASSERT_GT(logReads.size(), 4u);
  for (const std::size_t index :
       {logReads.front(), logReads[logReads.size() / 2], logReads.back()}) {
    for (const int error : {EIO, EINTR}) {
      SCOPED_TRACE("call " + std::to_string(index) + " failing with " +
                   std::to_string(error));
      const Outcome run = runBoard(large, FaultPlan(index, error, log));
      EXPECT_EQ(run.descriptorsLeftOpen, 0);
      if (error == EINTR) {
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(differences(run.files, cleanRun.files), "");
        continue;
      }
      if (index == logReads.back() && run.exitStatus == 0) {
        EXPECT_EQ(differences(run.files, cleanRun.files), "");
        continue;
      }
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_NE(run.console.find("\nDevice I/O error in module VEXTRL20"),
                std::string::npos)
          << run.console;
      // After the failure the log is read no further than the buffers the
      // threads were filling, then closed, and nothing is written: but for
      // the user file read beside the log, nothing else is asked for.
      std::vector<HookCall> afterFailure;
      std::size_t logCallsSeen = 0;
      for (const HookCall& call : run.calls) {
        if (logCallsSeen > index && call.path != "USERS.DAT") {
          afterFailure.push_back(call);
        }
        if (call.path == log) ++logCallsSeen;
      }
      ASSERT_GT(logCallsSeen, index);
      std::size_t reads = 0;
      while (reads < afterFailure.size() && afterFailure[reads] == logRead) {
        ++reads;
      }
      EXPECT_LE(reads, readsInFlight);
      EXPECT_EQ(std::vector<HookCall>(afterFailure.begin() + reads,
                                      afterFailure.end()),
                std::vector<HookCall>{logClose});
      EXPECT_EQ(differences(run.files, large), "");
    }
  }
}

// The threads that read a large log ahead: one that cannot start is a
// thread fewer and the run lists every call; one whose memory runs short
// ends the run with "Out of memory" and leaves every file as it was.
TEST_F(FaultInjectionTest, AThreadAheadOfTheScanNotStartingOrFindingNoMemory) {
  const int threads = ReadAhead::threadsForHost();
  if (threads == 0) GTEST_SKIP() << "one CPU: the log is never read ahead";
  const DirectoryContents large = boardWithCalls(20000);
  const Outcome cleanRun = runBoard(large, FaultPlan(FaultPlan::kNever, 0));
  ASSERT_EQ(cleanRun.exitStatus, 0) << cleanRun.console;

  std::set<int> all;
  for (int i = 0; i < threads; ++i) all.insert(i);
  for (const std::set<int>& refused :
       {std::set<int>{0}, std::set<int>{threads / 2},
        std::set<int>{threads - 1}, all}) {
    SCOPED_TRACE("thread start " + std::to_string(*refused.begin()) +
                 " refused, " + std::to_string(refused.size()) + " in all");
    std::atomic<int> starts = 0;
    const ThreadFaults faults([&](ThreadOperation operation) {
      return operation == ThreadOperation::kStart && refused.contains(starts++);
    });
    const Outcome run = runBoard(large, FaultPlan(FaultPlan::kNever, 0));
    EXPECT_EQ(run.exitStatus, 0) << run.console;
    EXPECT_EQ(run.console, cleanRun.console);
    EXPECT_EQ(differences(run.files, cleanRun.files), "");
  }

  // Each piece of the log is marked once, with memory that may run short.
  std::atomic<int> piecesMarked = 0;
  {
    const ThreadFaults counting([&](ThreadOperation operation) {
      piecesMarked += operation == ThreadOperation::kAllocate;
      return false;
    });
    runBoard(large, FaultPlan(FaultPlan::kNever, 0));
  }
  ASSERT_GT(piecesMarked, 4);
  for (const int failingMark : {1, piecesMarked / 2, piecesMarked.load()}) {
    SCOPED_TRACE("mark " + std::to_string(failingMark) + " of " +
                 std::to_string(piecesMarked) + " finding no memory");
    std::atomic<int> marks = 0;
    const ThreadFaults faults([&](ThreadOperation operation) {
      return operation == ThreadOperation::kAllocate && ++marks == failingMark;
    });
    const Outcome run = runBoard(large, FaultPlan(FaultPlan::kNever, 0));
    EXPECT_EQ(run.exitStatus, 1);
    // The banner, then the report.
    EXPECT_TRUE(run.console.starts_with(cleanRun.console)) << run.console;
    EXPECT_NE(run.console.find("\nOut of memory in module VEXTRL20"),
              std::string::npos)
        << run.console;
    EXPECT_EQ(run.descriptorsLeftOpen, 0);
    EXPECT_EQ(differences(run.files, large), "");
  }
}

}  // namespace
}  // namespace vextrel::testing
