// The stack of a Windows thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstddef>

#include "platform/thread.h"

namespace vextrel {
namespace {

// The address space reserved for the calling thread's stack.
std::size_t ownStackBytes() {
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return static_cast<std::size_t>(high - low);
}

// True under wine, which reserves a megabyte at the least for every stack.
bool underWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr &&
         GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(ThreadHostWindowsTest, ReservesNoMoreForItsStackThanAskedFor) {
  constexpr std::size_t kStack = 64 * 1024;
  std::atomic<std::size_t> bytes = 0;
  Thread thread;
  ASSERT_TRUE(thread.start([&bytes] { bytes = ownStackBytes(); }, kStack));
  thread.join();
  EXPECT_GE(bytes, kStack);
  if (underWine()) GTEST_SKIP() << "wine gives every stack a megabyte";
  // The default is a megabyte; Windows rounds up to 64 KiB at the most.
  EXPECT_LE(bytes, kStack + 64 * 1024);
}

}  // namespace
}  // namespace vextrel
