// Threads of a Windows build. Windows has no signals to keep from them: its
// console's stop events come on a thread of their own.
#include <windows.h>

#include <new>
#include <utility>

#include "platform/fault_hook.h"
#include "platform/thread.h"

namespace vextrel {

namespace {

// Runs the work handed over by Thread::start, which outlives the thread.
DWORD WINAPI runWork(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return 0;
}

}  // namespace

struct Thread::Host {
  HANDLE thread;
  // Kept here until the thread has ended.
  std::function<void()> work;
};

Thread::Thread() = default;

Thread::~Thread() { join(); }

Thread::Thread(Thread&& other) noexcept = default;

bool Thread::start(std::function<void()> work, std::size_t stackBytes) {
  if (injectedThreadFault(ThreadOperation::kStart)) return false;
  std::unique_ptr<Host> host(new (std::nothrow) Host{nullptr, std::move(work)});
  if (!host) return false;
  // The address space reserved for the stack, rounded up by Windows to its
  // allocation granularity; pages are committed as the stack grows.
  host->thread = CreateThread(nullptr, stackBytes, runWork, &host->work,
                              STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (host->thread == nullptr) return false;
  host_ = std::move(host);
  return true;
}

void Thread::join() {
  if (!host_) return;
  WaitForSingleObject(host_->thread, INFINITE);
  CloseHandle(host_->thread);
  host_.reset();
}

}  // namespace vextrel
