#include "platform/held_temporary_windows.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <type_traits>

namespace vextrel {

namespace {

static_assert(std::is_same_v<HANDLE, void*> &&
                  std::is_same_v<DWORD, unsigned long>,
              "the header gives a HANDLE and a DWORD as these types");

// Guards the held handles between the main thread and the stop handler,
// which Windows runs on a thread of its own. A plain slim lock, taken again
// by the thread that has it: it needs no destruction, so a process ending
// while the handler holds it is no harm.
SRWLOCK heldLock = SRWLOCK_INIT;
std::atomic<DWORD> lockOwner{0};
int lockDepth = 0;  // only the owner touches it
std::array<HANDLE, kMostHeldTemporaries> heldFiles = [] {
  std::array<HANDLE, kMostHeldTemporaries> none;
  none.fill(INVALID_HANDLE_VALUE);
  return none;
}();

void lockHeld() {
  const DWORD self = GetCurrentThreadId();
  if (lockOwner.load() != self) {
    AcquireSRWLockExclusive(&heldLock);
    lockOwner.store(self);
  }
  ++lockDepth;
}

void unlockHeld() {
  if (--lockDepth > 0) return;
  lockOwner.store(0);
  ReleaseSRWLockExclusive(&heldLock);
}

}  // namespace

bool markForRemoval(void* file) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

bool holdTemporary(void* file) {
  lockHeld();
  bool held = false;
  for (HANDLE& slot : heldFiles) {
    if (slot == INVALID_HANDLE_VALUE) {
      slot = file;
      held = true;
      break;
    }
  }
  unlockHeld();
  return held;
}

unsigned long letGoOfTemporary(void* file,
                               const std::function<unsigned long()>& lastStep) {
  lockHeld();
  const DWORD result = lastStep();
  for (HANDLE& slot : heldFiles) {
    if (slot == file) slot = INVALID_HANDLE_VALUE;
  }
  unlockHeld();
  return result;
}

StopsHeld::StopsHeld() { lockHeld(); }

StopsHeld::~StopsHeld() { unlockHeld(); }

void removeHeldTemporaryOnStop() {
  // Never let go: nothing may put a temporary in place after this.
  lockHeld();
  // The end of the process closes the handles, and so removes the files.
  for (const HANDLE file : heldFiles) {
    if (file != INVALID_HANDLE_VALUE) markForRemoval(file);
  }
}

}  // namespace vextrel
