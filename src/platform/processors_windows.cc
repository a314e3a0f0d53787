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

}  // namespace vextrel
