#include <windows.h>

#include <bit>
#include <thread>

#include "platform/processors.h"

namespace vextrel {

int processorCount() {
  // The processors the process may run on (its affinity mask), which may
  // be fewer than the host has.
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) &&
      process != 0) {
    return std::popcount(static_cast<unsigned long long>(process));
  }
  return static_cast<int>(std::thread::hardware_concurrency());
}

int currentProcessor() {
  // The number within the processor group of the thread, which is the
  // process's.
  return static_cast<int>(GetCurrentProcessorNumber());
}

void startAwayFrom(int busy, int turn) {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (busy < 0 || busy >= 64 ||
      !GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
    return;
  }
  const DWORD_PTR others = process & ~(DWORD_PTR{1} << busy);
  const int count = std::popcount(static_cast<unsigned long long>(others));
  if (count < 1) return;
  int left = turn % count;
  for (int processor = 0; processor < 64; ++processor) {
    const DWORD_PTR one = DWORD_PTR{1} << processor;
    if ((others & one) == 0 || left-- > 0) continue;
    // A thread held off the processor it runs on is moved at once.
    if (SetThreadAffinityMask(GetCurrentThread(), one) != 0) {
      SetThreadAffinityMask(GetCurrentThread(), process);
    }
    return;
  }
}

}  // namespace vextrel
