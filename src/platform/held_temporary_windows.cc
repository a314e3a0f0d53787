#include "platform/held_temporary_windows.h"

namespace vextrel {

namespace {

// Guards the held handle between the main thread and the stop handler,
// which Windows runs on a thread of its own. A plain slim lock: it needs no
// destruction, so a process ending while the handler holds it is no harm.
SRWLOCK heldLock = SRWLOCK_INIT;
HANDLE heldFile = INVALID_HANDLE_VALUE;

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

bool markForRemoval(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

void holdTemporary(HANDLE file) {
  static const bool installed = SetConsoleCtrlHandler(onStop, TRUE) != 0;
  static_cast<void>(installed);
  AcquireSRWLockExclusive(&heldLock);
  heldFile = file;
  ReleaseSRWLockExclusive(&heldLock);
}

DWORD letGoOfTemporary(const std::function<DWORD()>& lastStep) {
  AcquireSRWLockExclusive(&heldLock);
  const DWORD result = lastStep();
  heldFile = INVALID_HANDLE_VALUE;
  ReleaseSRWLockExclusive(&heldLock);
  return result;
}

void removeHeldTemporaryOnStop() {
  // Never let go: nothing may put the temporary in place after this.
  AcquireSRWLockExclusive(&heldLock);
  // The end of the process closes the handle, and so removes the file.
  if (heldFile != INVALID_HANDLE_VALUE) markForRemoval(heldFile);
}

}  // namespace vextrel
