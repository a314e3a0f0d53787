/*
 * Destruction sets an empty hook, not the one before, so these objects do not nest.
 */
#include "support/thread_faults.h"

#include <utility>

namespace vextrel::testing {

ThreadFaults::ThreadFaults(ThreadFaultHook hook) {
  setThreadFaultHook(std::move(hook));
}

ThreadFaults::~ThreadFaults() { setThreadFaultHook({}); }

}  // namespace vextrel::testing
