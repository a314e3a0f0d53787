#include "platform/interrupts.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "platform/interrupts_posix.h"

namespace vextrel {

namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// A temporary file's path, ready for the handler. `state` tells whether the
// slot is free, being filled, or holds a path the handler may remove.
struct TemporarySlot {
  enum State : int { kFree, kFilling, kRecorded };
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

// The terminal settings to put back, ready for the handler.
struct TerminalRecord {
  std::atomic<bool> recorded{false};
  int fd = -1;
  termios saved{};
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
  return set;
}

// Cleans up and ends the process by `signal`, as its default action would.
void onStopSignal(int signal) {
  for (TemporarySlot& slot : temporarySlots) {
    if (slot.state.load() == TemporarySlot::kRecorded) unlink(slot.path);
  }
  if (terminalRecord.recorded.load()) {
    tcsetattr(terminalRecord.fd, TCSANOW, &terminalRecord.saved);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
  // The signal is blocked while its handler runs: let it through now.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  // Only reached if the default action did not end the process.
  _exit(128 + signal);
}

bool wasIgnored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 &&
         current.sa_handler == SIG_IGN;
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
  struct sigaction handling {};
  handling.sa_handler = onStopSignal;
  // One stop signal at a time: a second waits until the first ends the run.
  handling.sa_mask = stopSignalSet();
  for (const int signal : kStopSignals) {
    if (!wasIgnored(signal)) sigaction(signal, &handling, nullptr);
  }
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

TerminalRestoredOnInterrupt::TerminalRestoredOnInterrupt(int fd,
                                                         const termios& saved) {
  terminalRecord.fd = fd;
  terminalRecord.saved = saved;
  terminalRecord.recorded.store(true);
}

TerminalRestoredOnInterrupt::~TerminalRestoredOnInterrupt() {
  terminalRecord.recorded.store(false);
}

}  // namespace vextrel
