#include "platform/fault_hook.h"

#include <utility>

namespace vextrel {

namespace {

FaultHook& installedHook() {
  static FaultHook hook;
  return hook;
}

ThreadFaultHook& installedThreadHook() {
  static ThreadFaultHook hook;
  return hook;
}

}  // namespace

void setFaultHook(FaultHook hook) { installedHook() = std::move(hook); }

int injectedFault(FileOperation operation, std::string_view hostPath) {
  const FaultHook& hook = installedHook();
  return hook ? hook(operation, hostPath) : 0;
}

void setThreadFaultHook(ThreadFaultHook hook) {
  installedThreadHook() = std::move(hook);
}

bool injectedThreadFault(ThreadOperation operation) {
  const ThreadFaultHook& hook = installedThreadHook();
  return hook && hook(operation);
}

}  // namespace vextrel
