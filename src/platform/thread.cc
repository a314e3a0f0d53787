#include "platform/thread.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <utility>

#include "platform/fault_hook.h"

namespace vextrel {

namespace {

// Runs the work handed over by Thread::start. The thread that started it
// frees it once this one has ended: a thread that frees memory takes an
// allocator's arena of its own, which reserves tens of megabytes of address
// space.
extern "C" void* runWork(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return nullptr;
}

// `bytes` rounded up to whole pages, and at least the host's least stack.
std::size_t stackSizeFor(std::size_t bytes) {
  const long page = sysconf(_SC_PAGESIZE);
  const std::size_t pageBytes =
      page > 0 ? static_cast<std::size_t>(page) : 4096;
  const std::size_t wanted =
      std::max<std::size_t>(bytes, static_cast<std::size_t>(PTHREAD_STACK_MIN));
  return (wanted + pageBytes - 1) / pageBytes * pageBytes;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VEXTREL_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VEXTREL_SANITIZED_BUILD 1
#endif
#endif

// A sanitizer's runtime keeps its thread-local state in the stack's mapping
// and reports from the thread that erred, which takes far more stack than
// the work: such a build gives its threads the host's default stack.
#ifdef VEXTREL_SANITIZED_BUILD
constexpr bool kDefaultStacks = true;
#else
constexpr bool kDefaultStacks = false;
#endif

// Starts `work` on a thread with a stack of `stackBytes`; gives the host's
// error, or 0. The thread starts with every signal blocked, so that the
// run's signals are handled on the thread that started it, where holding
// them back (InterruptsHeld) has its effect, and never on a small stack.
int createThread(pthread_t& thread, std::function<void()>* work,
                 std::size_t stackBytes) {
  pthread_attr_t attributes;
  if (const int error = pthread_attr_init(&attributes)) return error;
  int error = kDefaultStacks ? 0
                             : pthread_attr_setstacksize(
                                   &attributes, stackSizeFor(stackBytes));
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  if (error == 0) error = pthread_sigmask(SIG_SETMASK, &all, &previous);
  if (error == 0) {
    error = pthread_create(&thread, &attributes, runWork, work);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  pthread_attr_destroy(&attributes);
  return error;
}

}  // namespace

struct Thread::Host {
  pthread_t thread;
  // Kept here until the thread has ended.
  std::function<void()> work;
};

Thread::Thread() = default;

Thread::~Thread() { join(); }

Thread::Thread(Thread&& other) noexcept = default;

bool Thread::start(std::function<void()> work, std::size_t stackBytes) {
  if (injectedThreadFault(ThreadOperation::kStart)) return false;
  std::unique_ptr<Host> host(new (std::nothrow) Host{{}, std::move(work)});
  if (!host) return false;
  if (createThread(host->thread, &host->work, stackBytes) != 0) return false;
  host_ = std::move(host);
  return true;
}

void Thread::join() {
  if (!host_) return;
  pthread_join(host_->thread, nullptr);
  host_.reset();
}

}  // namespace vextrel
