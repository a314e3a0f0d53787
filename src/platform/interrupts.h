// What a run does when it is told to stop: Ctrl-C (SIGINT), a scheduler's
// SIGTERM, or SIGHUP when the caller's line drops. The run removes the
// temporary files it has not put in place, puts the terminal back as it was
// if it changed it, and then ends by that same signal, so that whoever
// started it sees how it ended. The handler only does work that is safe in a
// signal handler: the paths and the terminal state are prepared beforehand.
//
// On Windows the console's stop events (Ctrl-C, Ctrl-Break, the console
// closed, logging off) stand for the signals. A Windows run holds its
// temporary by the handle it writes through (held_temporary_windows.h), so
// there only installInterruptHandling is defined; the classes below are
// those of POSIX hosts.
#ifndef VEXTREL_PLATFORM_INTERRUPTS_H_
#define VEXTREL_PLATFORM_INTERRUPTS_H_

#include <cstddef>
#include <string>

#include "base/where.h"

// A POSIX terminal's settings.
struct termios;

namespace vextrel {

// Installs the handling of the stop signals, once at the start of a run. A
// stop signal that was ignored when the program started (nohup) stays
// ignored. A file-size limit makes writes fail ("Disk full") rather than
// end the run, and a console that went away shows up as failed writes.
// On Windows it installs the console's stop handler.
void installInterruptHandling();

// Keeps the stop signals from being handled while it lives, so that a file
// is created and recorded, or put in place and forgotten, as one step.
// Signals that arrive meanwhile are handled when it goes. Holds nest: the
// outermost puts back what the thread let through before it.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

// A temporary file that a stop signal removes while the object lives.
class RemovedOnInterrupt {
 public:
  // How many such files a process can have at once.
  static constexpr std::size_t kSlots = 4;

  // Records host path `path`; a path too long for the host or no free slot
  // ends the run ("Bad file name", "Too many files").
  explicit RemovedOnInterrupt(const std::string& path,
                              const Where& where = Where::current());
  ~RemovedOnInterrupt();
  RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
  RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

 private:
  std::size_t slot_;
};

// A terminal whose settings a stop signal puts back while the object lives.
class TerminalRestoredOnInterrupt {
 public:
  // Records `saved`, the settings of terminal `fd` before they are changed.
  TerminalRestoredOnInterrupt(int fd, const ::termios& saved);
  ~TerminalRestoredOnInterrupt();
  TerminalRestoredOnInterrupt(const TerminalRestoredOnInterrupt&) = delete;
  TerminalRestoredOnInterrupt& operator=(const TerminalRestoredOnInterrupt&) =
      delete;
};

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_INTERRUPTS_H_
