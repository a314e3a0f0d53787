// Whether the host holds the process to less memory than it would give
// otherwise, for work that is worth doing only with memory to spare.
#ifndef VEXTREL_PLATFORM_MEMORY_LIMIT_H_
#define VEXTREL_PLATFORM_MEMORY_LIMIT_H_

namespace vextrel {

// True when a limit on the process's address space or memory is set (ulimit
// -v, a job's memory limit on Windows): work that only saves time then
// leaves the memory to the work that must be done.
bool memoryIsLimited();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_MEMORY_LIMIT_H_
