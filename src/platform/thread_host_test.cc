// The stack and the signals of a POSIX host's threads.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstddef>

#include "platform/thread.h"

namespace vextrel {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// The size of the calling thread's stack as the host reports it, or 0.
std::size_t ownStackBytes() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  std::size_t bytes = 0;
  pthread_attr_getstacksize(&attributes, &bytes);
  pthread_attr_destroy(&attributes);
  return bytes;
}

TEST(ThreadHostTest, TakesNoMoreAddressSpaceForItsStackThanAskedFor) {
  if (kSanitized) {
    GTEST_SKIP() << "a sanitized build gives its threads the host's default "
                    "stack, which its runtime needs";
  }
  constexpr std::size_t kStack = 64 * 1024;
  std::atomic<std::size_t> bytes = 0;
  Thread thread;
  ASSERT_TRUE(thread.start([&bytes] { bytes = ownStackBytes(); }, kStack));
  thread.join();
  EXPECT_GE(bytes, kStack);
  // The host's default is megabytes; a page or two more than asked is the
  // most the host rounds up by.
  EXPECT_LE(bytes, kStack + 64 * 1024);
}

TEST(ThreadHostTest, TakesNoSignalMeantForTheRun) {
  std::atomic<int> blocked = -1;
  Thread thread;
  ASSERT_TRUE(thread.start(
      [&blocked] {
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        int count = 0;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE}) {
          count += sigismember(&mask, signal) == 1;
        }
        blocked = count;
      },
      64 * 1024));
  thread.join();
  EXPECT_EQ(blocked, 5);
  // The thread that started it takes them as before.
  sigset_t own;
  pthread_sigmask(SIG_BLOCK, nullptr, &own);
  EXPECT_EQ(sigismember(&own, SIGTERM), 0);
}

}  // namespace
}  // namespace vextrel
