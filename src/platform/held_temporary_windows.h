// The temporary file of the bulletin being written, which the program
// removes when the console asks it to stop, as it does on the signals of
// other hosts: Ctrl-C, Ctrl-Break, the console window closed, the user
// logging off. Windows builds only. A file is a HANDLE and a host error a
// DWORD, given here as the types they are, so that no header names the host.
#ifndef VEXTREL_PLATFORM_HELD_TEMPORARY_WINDOWS_H_
#define VEXTREL_PLATFORM_HELD_TEMPORARY_WINDOWS_H_

#include <functional>

namespace vextrel {

// Marks `file`, a handle with delete access, to be removed once its last
// handle is closed. False when the host refuses.
bool markForRemoval(void* file);

// Makes `file`, a handle with delete access, the temporary a stop removes
// (installInterruptHandling installs the console's stop handler). A run
// writes one bulletin at a time, so one temporary is held at the most.
void holdTemporary(void* file);

// Runs `lastStep`, the one that puts the held temporary in place or removes
// it, so that a stop comes either before it, and removes the temporary, or
// after it, and leaves the file alone; from then on no temporary is held.
// Gives the step's result.
unsigned long letGoOfTemporary(const std::function<unsigned long()>& lastStep);

// What the stop handler does first: marks the held temporary, if any, to be
// removed when the process ends its handles. Every later step waits for
// good, as the process is ending, so tests call it only in a process of its
// own.
void removeHeldTemporaryOnStop();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_HELD_TEMPORARY_WINDOWS_H_
