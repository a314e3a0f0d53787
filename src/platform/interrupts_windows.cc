// The stop events of a Windows console: Ctrl-C, Ctrl-Break, the console
// window closed, the user logging off, the machine shutting down. Each
// removes the temporary the run holds and then ends the run, as Windows's
// own handler does.
#include <windows.h>

#include "platform/held_temporary_windows.h"
#include "platform/interrupts.h"

namespace vextrel {

namespace {

// Runs on a thread of its own that Windows starts for the event.
BOOL WINAPI onStop(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      removeHeldTemporaryOnStop();
      break;
    default:
      break;
  }
  // The next handler, Windows's own, ends the process as a stop does.
  return FALSE;
}

}  // namespace

void installInterruptHandling() { SetConsoleCtrlHandler(onStop, TRUE); }

}  // namespace vextrel
