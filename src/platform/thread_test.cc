#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>

#include "platform/fault_hook.h"
#include "support/thread_faults.h"
#include "support/thread_stack.h"

namespace vextrel {
namespace {

// Writes over `bytes` of the stack, so that a stack smaller than asked for
// would run into its guard page.
int useStack(std::size_t bytes) {
  volatile char block[4096];
  std::memset(const_cast<char*>(block), 1, sizeof block);
  return bytes <= sizeof block ? block[0]
                               : block[1] + useStack(bytes - sizeof block);
}

TEST(ThreadTest, RunsItsWorkOnAStackOfTheSizeAskedFor) {
  constexpr std::size_t kStack = 64 * 1024;
  std::atomic<int> result = 0;
  Thread thread;
  ASSERT_TRUE(
      thread.start([&result] { result = useStack(kStack / 2); }, kStack));
  thread.join();
  EXPECT_GT(result, 0);
}

TEST(ThreadTest, TakesNoMoreAddressSpaceForItsStackThanAskedFor) {
  constexpr std::size_t kStack = 64 * 1024;
  std::atomic<std::size_t> bytes = 0;
  Thread thread;
  ASSERT_TRUE(
      thread.start([&bytes] { bytes = testing::ownStackBytes(); }, kStack));
  thread.join();
  EXPECT_GE(bytes, kStack);
  if (const char* why = testing::whyStacksMayBeLarger()) GTEST_SKIP() << why;
  // The host's default is a megabyte or more; a page or two more than asked,
  // or 64 KiB on Windows, is the most a host rounds up by.
  EXPECT_LE(bytes, kStack + 64 * 1024);
}

TEST(ThreadTest, AThreadTheHostRefusesNeverRunsItsWork) {
  bool ran = false;
  {
    const testing::ThreadFaults faults([](ThreadOperation operation) {
      return operation == ThreadOperation::kStart;
    });
    Thread thread;
    EXPECT_FALSE(thread.start([&ran] { ran = true; }, 64 * 1024));
  }
  EXPECT_FALSE(ran);
}

TEST(ThreadTest, EndsBeforeItGoesOutOfScope) {
  std::atomic<bool> ended = false;
  {
    Thread thread;
    ASSERT_TRUE(thread.start([&ended] { ended = true; }, 64 * 1024));
  }
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace vextrel
