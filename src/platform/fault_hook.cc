#include "platform/fault_hook.h"

#include <utility>

#include "platform/mutex.h"

namespace vextrel {

namespace {

FaultHook& installedHook() {
  static FaultHook hook;
  return hook;
}

// Held while the hook is asked, so that threads which read the caller log
// at once ask it one at a time; the operations themselves overlap.
Mutex& hookMutex() {
  static Mutex mutex;
  return mutex;
}

ThreadFaultHook& installedThreadHook() {
  static ThreadFaultHook hook;
  return hook;
}

}  // namespace

void setFaultHook(FaultHook hook) { installedHook() = std::move(hook); }

int injectedFault(FileOperation operation, std::string_view hostPath) {
  const FaultHook& hook = installedHook();
  if (!hook) return 0;
  const MutexLock lock(hookMutex());
  return hook(operation, hostPath);
}

void setThreadFaultHook(ThreadFaultHook hook) {
  installedThreadHook() = std::move(hook);
}

bool injectedThreadFault(ThreadOperation operation) {
  const ThreadFaultHook& hook = installedThreadHook();
  return hook && hook(operation);
}

}  // namespace vextrel
