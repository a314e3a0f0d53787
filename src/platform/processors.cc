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

int currentProcessor() { return sched_getcpu(); }

void startAwayFrom(int busy, int turn) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (busy < 0 || busy >= CPU_SETSIZE ||
      sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
    return;
  }
  const int others = CPU_COUNT(&allowed) - (CPU_ISSET(busy, &allowed) ? 1 : 0);
  if (others < 1) return;
  int left = turn % others;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (cpu == busy || !CPU_ISSET(cpu, &allowed) || left-- > 0) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    // The host moves the thread before the call returns; then it may move
    // it anywhere again.
    if (sched_setaffinity(0, sizeof one, &one) == 0) {
      sched_setaffinity(0, sizeof allowed, &allowed);
    }
    return;
  }
}

}  // namespace vextrel
