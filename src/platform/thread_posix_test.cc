// The signals of a POSIX host's threads.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>

#include "platform/thread.h"

namespace vextrel {
namespace {

TEST(ThreadPosixTest, TakesNoSignalMeantForTheRun) {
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
