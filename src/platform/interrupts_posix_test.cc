// The stop signals of a POSIX host, taken in forked children. A Windows
// build's stop is tested with its files (BulletinFileTest's
// AStopRemovesTheTemporaryAndKeepsThePrevious).
#include "platform/interrupts_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>

#include "platform/interrupts.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel {
namespace {

using testing::fileExists;
using testing::TempDir;
using testing::writeFile;

// How a child process ended: its exit status, or 128 + the signal.
int endOf(const std::function<int()>& child) {
  const pid_t pid = fork();
  if (pid == 0) _exit(child());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(InterruptsTest, AStopSignalRemovesTheTemporaryAndEndsTheRunByIt) {
  // Every signal that ends a process by default, core dump or not.
  for (const int signal :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM,
        SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signal));
    // qemu-user keeps the host's highest real-time signals for itself and
    // cannot raise the target's SIGRTMAX, so a cross build's run under it
    // leaves that one out.
    if (signal == SIGRTMAX && testing::programCommand("vextrel").size() > 1) {
      continue;
    }
    TempDir dir;
    const std::string kept = dir.file("kept");
    const std::string temporary = dir.file(".TODAY.BBS.abcdef");
    writeFile(kept, "");
    writeFile(temporary, "part");
    const int end = endOf([&] {
      // No core file is left of the signals whose default makes one.
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      installInterruptHandling();
      { const RemovedOnInterrupt forgotten(kept); }
      const RemovedOnInterrupt removed(temporary);
      raise(signal);
      return 0;
    });
    EXPECT_EQ(end, 128 + signal);
    EXPECT_FALSE(fileExists(temporary));
    EXPECT_TRUE(fileExists(kept));
  }
}

TEST(InterruptsTest, ASignalHeldBackIsHandledWhenLetThrough) {
  TempDir dir;
  const std::string temporary = dir.file(".TODAY.BBS.abcdef");
  writeFile(temporary, "part");
  const int end = endOf([&] {
    installInterruptHandling();
    const RemovedOnInterrupt removed(temporary);
    {
      const InterruptsHeld held;
      raise(SIGTERM);
      if (!fileExists(temporary)) return 1;
    }
    return 0;
  });
  EXPECT_EQ(end, 128 + SIGTERM);
  EXPECT_FALSE(fileExists(temporary));
}

// Started with nohup, a run must outlive the hangup it was told to ignore.
TEST(InterruptsTest, ASignalIgnoredAtTheStartStaysIgnored) {
  TempDir dir;
  const std::string temporary = dir.file(".TODAY.BBS.abcdef");
  writeFile(temporary, "part");
  const int end = endOf([&] {
    std::signal(SIGHUP, SIG_IGN);
    installInterruptHandling();
    const RemovedOnInterrupt removed(temporary);
    raise(SIGHUP);
    return 0;
  });
  EXPECT_EQ(end, 0);
  EXPECT_TRUE(fileExists(temporary));
}

TEST(InterruptsTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheRun) {
  TempDir dir;
  const std::string path = dir.file("big");
  const int end = endOf([&] {
    installInterruptHandling();
    const rlimit limit{1024, 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string bytes(4096, 'x');
    const ssize_t first = write(fd, bytes.data(), bytes.size());
    const ssize_t second = write(fd, bytes.data(), bytes.size());
    return first == 1024 && second < 0 && errno == EFBIG ? 0 : 1;
  });
  EXPECT_EQ(end, 0);
}

}  // namespace
}  // namespace vextrel
