// The temporary files of the bulletins being written, which the program
// removes when the console asks it to stop, as it does on the signals of
// other hosts: Ctrl-C, Ctrl-Break, the console window closed, the user
// logging off. Windows builds only. A file is a HANDLE and a host error a
// DWORD, given here as the types they are, so that no header names the host.
#ifndef VEXTREL_PLATFORM_HELD_TEMPORARY_WINDOWS_H_
#define VEXTREL_PLATFORM_HELD_TEMPORARY_WINDOWS_H_

#include <cstddef>
#include <functional>

namespace vextrel {

// How many temporaries a run may hold at once: one for each file it
// renews together, and room to spare.
inline constexpr std::size_t kMostHeldTemporaries = 4;

// Marks `file`, a handle with delete access, to be removed once its last
// handle is closed. False when the host refuses.
bool markForRemoval(void* file);

// Makes `file`, a handle with delete access, one of the temporaries a stop
// removes (installInterruptHandling installs the console's stop handler).
// False when kMostHeldTemporaries are held already.
bool holdTemporary(void* file);

// Runs `lastStep`, the one that puts held temporary `file` in place or
// removes it, so that a stop comes either before it, and removes the
// temporary, or after it, and leaves the file alone; from then on `file` is
// no longer held. Gives the step's result.
unsigned long letGoOfTemporary(void* file,
                               const std::function<unsigned long()>& lastStep);

// Keeps a stop waiting while it lives, so that several temporaries are put
// in place as one step. Holds nest.
class StopsHeld {
 public:
  StopsHeld();
  ~StopsHeld();
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;
};

// What the stop handler does first: marks every held temporary to be
// removed when the process ends its handles. Every later step waits for
// good, as the process is ending, so tests call it only in a process of its
// own.
void removeHeldTemporaryOnStop();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_HELD_TEMPORARY_WINDOWS_H_
