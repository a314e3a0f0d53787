#include "platform/held_temporary_windows.h"

#include <windows.h>

#include <type_traits>

namespace vextrel {

namespace {

static_assert(std::is_same_v<HANDLE, void*> &&
                  std::is_same_v<DWORD, unsigned long>,
              "the header gives a HANDLE and a DWORD as these types");

// Guards the held handle between the main thread and the stop handler,
// which Windows runs on a thread of its own. A plain slim lock: it needs no
// destruction, so a process ending while the handler holds it is no harm.
SRWLOCK heldLock = SRWLOCK_INIT;
HANDLE heldFile = INVALID_HANDLE_VALUE;

}  // namespace

bool markForRemoval(void* file) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

void holdTemporary(void* file) {
  AcquireSRWLockExclusive(&heldLock);
  heldFile = file;
  ReleaseSRWLockExclusive(&heldLock);
}

unsigned long letGoOfTemporary(const std::function<unsigned long()>& lastStep) {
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
