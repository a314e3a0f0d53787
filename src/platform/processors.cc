#include "platform/processors.h"

#include <sched.h>

#include <thread>

namespace vextrel {

int processorCount() {
  // The processors the process may run on (taskset, a container's cpuset),
  // which may be fewer than the host has.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    return CPU_COUNT(&allowed);
  }
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace vextrel
