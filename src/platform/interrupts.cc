#include "platform/interrupts.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "platform/interrupts_posix.h"

namespace vextrel {

namespace {

// The signals whose default action ends the process, each handled as
// Ctrl-C's SIGINT is; and the real-time ones, from SIGRTMIN to SIGRTMAX.
// Left to their default: SIGKILL and SIGSTOP, which no process can catch;
// SIGPIPE and SIGXFSZ, which are ignored so that a write fails instead; and
// the faults of the program itself (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGTRAP, SIGSYS), for the debuggers, sanitizers and core dumps that
// report them.
constexpr std::array kStopSignals = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGABRT, SIGUSR1, SIGUSR2, SIGALRM,
    SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};

// A temporary file's path, ready for the handler. `state` tells whether the
// slot is free, being filled, or holds a path the handler may remove.
struct TemporarySlot {
  enum State : int { kFree, kFilling, kRecorded };
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

// The terminal settings to put back, and those of the key wait, ready for
// the handlers.
struct TerminalRecord {
  std::atomic<bool> recorded{false};
  int fd = -1;
  termios saved{};
  termios changed{};
};

std::array<TemporarySlot, RemovedOnInterrupt::kSlots> temporarySlots;
TerminalRecord terminalRecord;

// How many InterruptsHeld this thread has, and what the outermost of them
// found the thread letting through.
thread_local int holdDepth = 0;
thread_local sigset_t maskBeforeHold;

static_assert(std::atomic<int>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the handler reads these atomics");

sigset_t stopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kStopSignals) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    sigaddset(&set, signal);
  }
  return set;
}

void setAction(int signal, void (*handler)(int), const sigset_t& mask,
               int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

void letThrough(int signal) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// Cleans up and ends the process by `signal`, as its default action would,
// with a core dump where that makes one.
void onStopSignal(int signal) {
  for (TemporarySlot& slot : temporarySlots) {
    if (slot.state.load() == TemporarySlot::kRecorded) unlink(slot.path);
  }
  if (terminalRecord.recorded.load()) {
    tcsetattr(terminalRecord.fd, TCSANOW, &terminalRecord.saved);
  }
  sigset_t none;
  sigemptyset(&none);
  setAction(signal, SIG_DFL, none);
  raise(signal);
  // The signal is blocked while its handler runs: let it through now.
  letThrough(signal);
  // Only reached if the default action did not end the process.
  _exit(128 + signal);
}

// Ctrl-Z (SIGTSTP): while the process is stopped the terminal is as the run
// found it, and when it goes on (fg) the key wait's settings come back.
void onSuspend(int signal) {
  const int savedErrno = errno;
  const bool waiting = terminalRecord.recorded.load();
  if (waiting) tcsetattr(terminalRecord.fd, TCSANOW, &terminalRecord.saved);
  sigset_t none;
  sigemptyset(&none);
  setAction(signal, SIG_DFL, none);
  raise(signal);
  letThrough(signal);
  // Stopped until continued; then handled again the next time.
  setAction(signal, onSuspend, none, SA_RESTART);
  if (waiting) tcsetattr(terminalRecord.fd, TCSANOW, &terminalRecord.changed);
  errno = savedErrno;
}

// True when `signal` does what it does by default: not ignored (nohup), and
// not handled by a runtime loaded first, such as a sanitizer's.
bool isDefault(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 &&
         (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
}

void ignore(int signal) {
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  sigaction(signal, &ignored, nullptr);
}

}  // namespace

void installInterruptHandling() {
  ignore(SIGPIPE);
  ignore(SIGXFSZ);
  // One stop signal at a time: a second waits until the first ends the run.
  const sigset_t stop = stopSignalSet();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&stop, signal) == 1 && isDefault(signal)) {
      setAction(signal, onStopSignal, stop);
    }
  }
  sigset_t none;
  sigemptyset(&none);
  if (isDefault(SIGTSTP)) setAction(SIGTSTP, onSuspend, none, SA_RESTART);
}

InterruptsHeld::InterruptsHeld() {
  if (holdDepth++ > 0) return;
  const sigset_t stop = stopSignalSet();
  pthread_sigmask(SIG_BLOCK, &stop, &maskBeforeHold);
}

InterruptsHeld::~InterruptsHeld() {
  if (--holdDepth > 0) return;
  pthread_sigmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& path,
                                       const Where& where) {
  if (path.size() >= PATH_MAX) fail(msg::kBadFileName, where);
  for (slot_ = 0; slot_ < temporarySlots.size(); ++slot_) {
    TemporarySlot& slot = temporarySlots[slot_];
    int expected = TemporarySlot::kFree;
    if (slot.state.compare_exchange_strong(expected, TemporarySlot::kFilling)) {
      std::memcpy(slot.path, path.c_str(), path.size() + 1);
      slot.state.store(TemporarySlot::kRecorded);
      return;
    }
  }
  fail(msg::kTooManyFiles, where);
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  temporarySlots[slot_].state.store(TemporarySlot::kFree);
}

TerminalRestoredOnInterrupt::TerminalRestoredOnInterrupt(
    int fd, const termios& saved, const termios& changed) {
  terminalRecord.fd = fd;
  terminalRecord.saved = saved;
  terminalRecord.changed = changed;
  terminalRecord.recorded.store(true);
}

TerminalRestoredOnInterrupt::~TerminalRestoredOnInterrupt() {
  terminalRecord.recorded.store(false);
}

}  // namespace vextrel
