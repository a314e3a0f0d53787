// A way for tests to make any file operation fail with a chosen host error,
// so that every failure path can be exercised without a broken disk. Normal
// runs never set it.
#ifndef VEXTREL_PLATFORM_FAULT_HOOK_H_
#define VEXTREL_PLATFORM_FAULT_HOOK_H_

#include <functional>
#include <string_view>

namespace vextrel {

// The file operations the platform layer performs.
enum class FileOperation {
  kOpen,
  kRead,
  kWrite,
  kFlush,
  kRename,
  kClose,
  kLock,  // marking a bulletin's temporary file as in use
};

// Given the operation and host path, the host error to fail with, or 0.
// A bulletin's operations are asked under the bulletin's own host path, also
// those on the temporary file that replaces it. Measuring the user file
// counts as a read.
using FaultHook = std::function<int(FileOperation, std::string_view)>;

// Installs `hook` (an empty one removes it).
void setFaultHook(FaultHook hook);

// The error the installed hook asks for, or 0 when there is none.
int injectedFault(FileOperation operation, std::string_view hostPath);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_FAULT_HOOK_H_
