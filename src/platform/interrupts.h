// What a run does when it is told to stop: Ctrl-C (SIGINT), a scheduler's
// SIGTERM, or SIGHUP when the caller's line drops. The run removes the
// temporary files it has not put in place, puts the terminal back as it was
// if it changed it, and then ends by that same signal, so that whoever
// started it sees how it ended. The handler only does work that is safe in a
// signal handler: the paths and the terminal state are prepared beforehand.
//
// On Windows the console's stop events (Ctrl-C, Ctrl-Break, the console
// closed, logging off) stand for the signals. What the handler cleans up is
// recorded by host: interrupts_posix.h on POSIX hosts, and on Windows the
// temporary held by the handle it is written through
// (held_temporary_windows.h).
#ifndef VEXTREL_PLATFORM_INTERRUPTS_H_
#define VEXTREL_PLATFORM_INTERRUPTS_H_

namespace vextrel {

// Installs the handling of the stop signals, once at the start of a run. A
// stop signal that was ignored when the program started (nohup) stays
// ignored. A file-size limit makes writes fail ("Disk full") rather than
// end the run, and a console that went away shows up as failed writes.
// On Windows it installs the console's stop handler.
void installInterruptHandling();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_INTERRUPTS_H_
