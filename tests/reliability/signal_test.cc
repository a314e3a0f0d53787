// The program told to stop by SIGINT (Ctrl-C), SIGTERM (a scheduler's
// timeout), SIGHUP (a logoff script's caller dropping carrier) and every
// other signal whose default ends a process (SIGQUIT from Ctrl-\, timers,
// CPU limits, SIGUSR1 and SIGUSR2), at random moments of a run and at the
// key wait of a failed run on a terminal: it leaves no temporary file, puts
// the terminal back, and ends by the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "reliability/board.h"
#include "reliability/figures.h"
#include "reliability/process.h"
#include "support/program.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The signals a board's scripts and terminals send, and the others that end
// a process by default, each sent in runs of its own.
struct StopSignal {
  int signal;
  int runs;
};
constexpr StopSignal kStopSignals[] = {
    {SIGINT, 25},    {SIGTERM, 25}, {SIGHUP, 25},  {SIGQUIT, 10},
    {SIGUSR1, 10},   {SIGUSR2, 10}, {SIGALRM, 10}, {SIGXCPU, 10},
    {SIGVTALRM, 10}, {SIGPROF, 10}};
// Bulletins of well over a megabyte, so that many signals land while writing.
constexpr int kCalls = 20000;
// Fixed, so that a failure can be repeated.
constexpr unsigned kSeed = 19951015;

std::string signalName(int signal) { return sigabbrev_np(signal); }

// Leaves no core file of the signals whose default makes one, here and in
// the programs started.
void noCoreFiles() {
  const rlimit noCore{0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
}

TEST(SignalTest, StopSignalsAtRandomMomentsLeaveNoTemporaryFile) {
  noCoreFiles();
  const DirectoryContents board = boardWithCalls(kCalls);
  TempDir dir;
  const auto [fresh, longest] =
      faultlessRuns(programCommand(VEXTREL_BINARY), board, dir.path());
  ASSERT_NE(fresh.at(kPlainBulletin), board.at(kPlainBulletin));
  std::cout
      << "a whole run writes bulletins of " << fresh.at(kPlainBulletin).size()
      << " and " << fresh.at(kColourBulletin).size() << " bytes in up to "
      << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()
      << " ms; signals spread over that time, seed " << kSeed << "\n";

  std::mt19937 engine(kSeed);
  std::uniform_int_distribution<Clock::rep> moment(0, longest.count());
  Figures figures = {{"runs", 0}};
  long finished = 0;
  long broken = 0;
  long leftover = 0;
  for (const auto& [signal, runs] : kStopSignals) {
    long endedBySignal = 0;
    for (int run = 0; run < runs; ++run) {
      writeDirectory(dir.path(), board);
      const Clock::duration delay(moment(engine));
      const pid_t pid =
          startProcess(programCommand(VEXTREL_BINARY), dir.path());
      std::this_thread::sleep_for(delay);
      ::kill(pid, signal);
      const ProcessEnd end = waitForProcess(pid);
      SCOPED_TRACE(
          signalName(signal) + " after " +
          std::to_string(
              std::chrono::duration_cast<std::chrono::microseconds>(delay)
                  .count()) +
          " us");
      // A run that ended before the signal came has nothing to clean up.
      EXPECT_TRUE(end.signal == signal || end.exitStatus == 0)
          << "exit " << end.exitStatus << ", signal " << end.signal;
      endedBySignal += end.signal == signal;
      finished += end.exitStatus == 0;

      const DirectoryContents after = readDirectory(dir.path());
      for (const char* bulletin : kRenewedFiles) {
        const std::string& bytes = after.at(bulletin);
        if (bytes != board.at(bulletin) && bytes != fresh.at(bulletin)) {
          ++broken;
          ADD_FAILURE() << bulletin << " broken: " << bytes.size() << " bytes";
        }
      }
      const std::size_t left = temporaryBulletins(dir.path()).size();
      EXPECT_EQ(left, 0u);
      leftover += static_cast<long>(left);
      removeTemporaryBulletins(dir.path());
    }
    figures[0].second += runs;
    figures.emplace_back("ended-by-" + signalName(signal), endedBySignal);
  }
  figures.emplace_back("finished-first", finished);
  figures.emplace_back("broken", broken);
  figures.emplace_back("leftover-temp", leftover);
  printFigures("signals", figures);
}

// --- The key wait on a terminal ---------------------------------------------

// Reads what the program shows on `terminal` into `shown` until `text`
// appears or `waitMs` pass; true when it appeared.
bool showsWithin(const PseudoTerminal& terminal, std::string_view text,
                 int waitMs, std::string& shown) {
  const Clock::time_point end =
      Clock::now() + std::chrono::milliseconds(waitMs);
  while (shown.find(text) == std::string::npos && Clock::now() < end) {
    shown += terminal.screen(50);
  }
  return shown.find(text) != std::string::npos;
}

// Starts the program in `directory` with the terminal as its console and
// controlling terminal, so that a Ctrl-C typed on it interrupts the program.
pid_t startOnTerminal(const std::string& directory, int terminal) {
  const std::vector<std::string> words = programCommand(VEXTREL_BINARY);
  std::vector<char*> command;
  for (const std::string& word : words) {
    command.push_back(const_cast<char*>(word.c_str()));
  }
  command.push_back(nullptr);
  const pid_t child = fork();
  if (child != 0) return child;
  if (chdir(directory.c_str()) != 0 || setsid() < 0 ||
      ioctl(terminal, TIOCSCTTY, 0) != 0) {
    _exit(126);
  }
  for (int fd = 0; fd <= 2; ++fd) dup2(terminal, fd);
  execvp(command[0], command.data());
  _exit(127);
}

bool echoesLines(const termios& mode) {
  return (mode.c_lflag & ECHO) != 0 && (mode.c_lflag & ICANON) != 0;
}

// Waits up to `waitMs` for the terminal to leave line mode.
bool leftLineMode(int terminal, int waitMs) {
  for (int waited = 0; waited < waitMs; waited += 10) {
    termios mode;
    if (tcgetattr(terminal, &mode) == 0 && !echoesLines(mode)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(SignalTest, AStopSignalAtTheKeyWaitPutsTheTerminalBack) {
  noCoreFiles();
  const struct {
    int signal;
    const char* typed;  // the keys typed on the terminal, else sent by kill
  } cases[] = {{SIGINT, "\x03"},   {SIGQUIT, "\x1c"},    {SIGINT, nullptr},
               {SIGTERM, nullptr}, {SIGHUP, nullptr},    {SIGQUIT, nullptr},
               {SIGUSR1, nullptr}, {SIGUSR2, nullptr},   {SIGALRM, nullptr},
               {SIGXCPU, nullptr}, {SIGVTALRM, nullptr}, {SIGPROF, nullptr}};
  for (const auto& [signal, typed] : cases) {
    SCOPED_TRACE(signalName(signal) + (typed ? " typed" : " sent"));
    PseudoTerminal terminal;
    if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal here";
    termios before;
    ASSERT_EQ(tcgetattr(terminal.programSide(), &before), 0);
    ASSERT_TRUE(echoesLines(before));
    // No settings file: the run fails and waits for a key.
    TempDir board;
    const pid_t pid = startOnTerminal(board.path(), terminal.programSide());
    std::string shown;
    ASSERT_TRUE(
        showsWithin(terminal, "Hit any key to return to system", 10000, shown))
        << shown;
    ASSERT_TRUE(leftLineMode(terminal.programSide(), 5000));
    if (typed) {
      terminal.type(typed);
    } else {
      ::kill(pid, signal);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    termios after;
    ASSERT_EQ(tcgetattr(terminal.programSide(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
  }
}

// The state letter of process `pid` in /proc ('T' when stopped), or '?'.
char processState(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(") ");
  return end == std::string::npos ? '?' : stat[end + 2];
}

// Starts the program in `directory` as a job-control shell would: in a
// process group of its own, in the foreground of `terminal`, under a parent
// in the terminal's session that waits for it, so that Ctrl-Z stops it.
// Gives the parent, which exits with the program's exit status, and sets
// `program` to the program's process.
pid_t startAsAJob(const std::string& directory, int terminal, pid_t& program) {
  int reported[2];
  int ready[2];
  if (pipe(reported) != 0 || pipe(ready) != 0) return -1;
  const pid_t shell = fork();
  if (shell == 0) {
    if (setsid() < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(126);
    const pid_t child = fork();
    if (child == 0) {
      setpgid(0, 0);
      char go;
      if (read(ready[0], &go, 1) != 1 || chdir(directory.c_str()) != 0) {
        _exit(126);
      }
      for (int fd = 0; fd <= 2; ++fd) dup2(terminal, fd);
      const std::vector<std::string> words = programCommand(VEXTREL_BINARY);
      std::vector<char*> command;
      for (const std::string& word : words) {
        command.push_back(const_cast<char*>(word.c_str()));
      }
      command.push_back(nullptr);
      execvp(command[0], command.data());
      _exit(127);
    }
    setpgid(child, child);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(terminal, child);
    if (write(reported[1], &child, sizeof child) != sizeof child ||
        write(ready[1], "g", 1) != 1) {
      _exit(126);
    }
    int status = 0;
    waitpid(child, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
  }
  close(reported[1]);
  close(ready[0]);
  close(ready[1]);
  if (read(reported[0], &program, sizeof program) != sizeof program) {
    program = -1;
  }
  close(reported[0]);
  return shell;
}

TEST(SignalTest, CtrlZAtTheKeyWaitAndFgWaitForTheKeyWithoutEchoAgain) {
  PseudoTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal here";
  termios before;
  ASSERT_EQ(tcgetattr(terminal.programSide(), &before), 0);
  TempDir board;
  pid_t program = -1;
  const pid_t shell =
      startAsAJob(board.path(), terminal.programSide(), program);
  ASSERT_GT(program, 0);
  std::string shown;
  ASSERT_TRUE(
      showsWithin(terminal, "Hit any key to return to system", 10000, shown))
      << shown;
  ASSERT_TRUE(leftLineMode(terminal.programSide(), 5000));

  terminal.type("\x1a");
  bool stopped = false;
  for (int waited = 0; waited < 5000 && !stopped; waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stopped = processState(program) == 'T';
  }
  ASSERT_TRUE(stopped);
  // Stopped, the terminal is the shell's again, with echo and line editing.
  termios whileStopped;
  ASSERT_EQ(tcgetattr(terminal.programSide(), &whileStopped), 0);
  EXPECT_EQ(whileStopped.c_lflag, before.c_lflag);

  ::kill(program, SIGCONT);
  EXPECT_TRUE(leftLineMode(terminal.programSide(), 5000));
  terminal.screen(100);
  terminal.type("k");
  int status = 0;
  ASSERT_EQ(waitpid(shell, &status, 0), shell);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  termios after;
  ASSERT_EQ(tcgetattr(terminal.programSide(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  // The key was taken without echo.
  EXPECT_EQ(terminal.screen(200).find('k'), std::string::npos);
}

}  // namespace
}  // namespace vextrel::testing
