// A lock and a wait on it that clang's thread-safety analysis knows
// (platform/thread_annotations.h): the standard library's own carry no
// annotations, so state guarded by them could not be checked.
#ifndef VEXTREL_PLATFORM_MUTEX_H_
#define VEXTREL_PLATFORM_MUTEX_H_

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/thread_annotations.h"

namespace vextrel {

class CondVar;

// A lock that one thread holds at a time.
class CAPABILITY("mutex") Mutex {
 public:
  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }

 private:
  friend class CondVar;
  std::mutex mutex_;
};

// Holds `mutex` from its construction to its end, or to unlock().
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) {
    mutex_.lock();
  }
  ~MutexLock() RELEASE() {
    if (held_) mutex_.unlock();
  }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  // Lets go of the lock before the end.
  void unlock() RELEASE() {
    held_ = false;
    mutex_.unlock();
  }

 private:
  Mutex& mutex_;
  bool held_ = true;
};

// Lets go of `mutex`, lets any other thread that waits for this CPU run,
// and takes `mutex` again: a thread that looks at its condition again a few
// times this way before it waits on a CondVar sees most changes that come
// within microseconds without sleeping, which on a virtual machine, where a
// CPU with nothing to run halts, can cost tens of microseconds to wake
// from.
inline void letOthersRun(Mutex& mutex) REQUIRES(mutex) {
  mutex.unlock();
  std::this_thread::yield();
  mutex.lock();
}

// Waits with a Mutex held until another thread tells of a change.
class CondVar {
 public:
  // Lets go of `mutex`, waits to be told (or wakes without it, as the
  // host may) and takes `mutex` again: the caller tests its condition in a
  // loop.
  void wait(Mutex& mutex) REQUIRES(mutex) {
    std::unique_lock<std::mutex> lock(mutex.mutex_, std::adopt_lock);
    changed_.wait(lock);
    lock.release();
  }

  // Wakes every thread that waits.
  void notifyAll() { changed_.notify_all(); }

 private:
  std::condition_variable changed_;
};

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_MUTEX_H_
