// What the stop signals' handler of a POSIX host cleans up, recorded
// beforehand so that the handler does only work that is safe in a signal
// handler (interrupts.h, interrupts.cc): the temporary files not yet put in
// place and the terminal's settings. POSIX hosts only.
#ifndef VEXTREL_PLATFORM_INTERRUPTS_POSIX_H_
#define VEXTREL_PLATFORM_INTERRUPTS_POSIX_H_

#include <termios.h>

#include <cstddef>
#include <string>

#include "base/where.h"

namespace vextrel {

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

// A terminal whose settings a stop signal puts back while the object lives;
// Ctrl-Z puts them back while the process is stopped, and the changed ones
// again when it goes on.
class TerminalRestoredOnInterrupt {
 public:
  // Records `saved`, the settings of terminal `fd` before they are changed,
  // and `changed`, those they are changed to.
  TerminalRestoredOnInterrupt(int fd, const termios& saved,
                              const termios& changed);
  ~TerminalRestoredOnInterrupt();
  TerminalRestoredOnInterrupt(const TerminalRestoredOnInterrupt&) = delete;
  TerminalRestoredOnInterrupt& operator=(const TerminalRestoredOnInterrupt&) =
      delete;
};

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_INTERRUPTS_POSIX_H_
