// A way for tests to make any file operation fail with a chosen host error,
// and a thread fail to start or to find memory, so that every failure path
// can be exercised without a broken disk or a starved host. Normal runs
// never set either hook.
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

// Installs `hook` (an empty one removes it). Threads: install it only while
// no file is in use. The hook is asked on the thread that performs the
// operation, which for the caller log may be one of the threads that read
// it ahead, reading at once; calls of the hook are made one at a time,
// under a lock of its own, so no two overlap, but it must not depend on
// the thread it is called on, nor on the order in which threads that read
// at once come to it.
void setFaultHook(FaultHook hook);

// The error the installed hook asks for, or 0 when there is none.
int injectedFault(FileOperation operation, std::string_view hostPath);

// What a thread that reads ahead of a run may find short: a thread to start
// it on, memory for its work.
enum class ThreadOperation { kStart, kAllocate };

// Given the operation, true to make it fail. It is asked on the threads
// that read ahead too, so it must be safe to call from several at once.
using ThreadFaultHook = std::function<bool(ThreadOperation)>;

// Installs `hook` (an empty one removes it), while no thread asks it.
void setThreadFaultHook(ThreadFaultHook hook);

// Whether the installed thread hook makes `operation` fail.
bool injectedThreadFault(ThreadOperation operation);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_FAULT_HOOK_H_
