// Making the threads that read ahead of a run fail to start or to find
// memory, for as long as a test needs it.
#ifndef VEXTREL_TESTS_SUPPORT_THREAD_FAULTS_H_
#define VEXTREL_TESTS_SUPPORT_THREAD_FAULTS_H_

#include "platform/fault_hook.h"

namespace vextrel::testing {

// Installs a thread fault hook while it lives; the threads it concerns must
// end before it does.
class ThreadFaults {
 public:
  explicit ThreadFaults(ThreadFaultHook hook);
  ~ThreadFaults();
  ThreadFaults(const ThreadFaults&) = delete;
  ThreadFaults& operator=(const ThreadFaults&) = delete;
};

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_THREAD_FAULTS_H_
