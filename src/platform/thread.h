// A thread of the host, started with a stack of the size its work needs
// rather than the host's default, so that a limit on a process's address
// space counts what the run uses, and with every signal blocked, so that
// signals are handled where the run expects them. A thread the host cannot
// start is reported, never thrown, so that a caller can go on with the
// threads it has.
#ifndef VEXTREL_PLATFORM_THREAD_H_
#define VEXTREL_PLATFORM_THREAD_H_

#include <cstddef>
#include <functional>
#include <memory>

namespace vextrel {

class Thread {
 public:
  Thread();
  // Waits for the thread to end, when one was started.
  ~Thread();
  Thread(Thread&& other) noexcept;
  Thread& operator=(Thread&&) = delete;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts `work` on a new thread whose stack holds at least `stackBytes`
  // bytes. False when the host cannot start one now (too many threads or
  // processes, no memory for its stack); `work` is then never run. `work`
  // must not throw: nothing could catch it there.
  bool start(std::function<void()> work, std::size_t stackBytes);

  // Waits for the started thread to end.
  void join();

 private:
  struct Host;
  std::unique_ptr<Host> host_;
};

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_THREAD_H_
