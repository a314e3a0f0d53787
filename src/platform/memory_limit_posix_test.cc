#include <gtest/gtest.h>
#include <sys/resource.h>

#include <optional>

#include "platform/memory_limit.h"

namespace vextrel {
namespace {

// memoryIsLimited() while the soft limit on the address space is `soft`,
// which it sets and puts back around the call alone; nullopt when the
// limit cannot be set so.
std::optional<bool> limitedUnder(rlim_t soft) {
  rlimit saved{};
  if (getrlimit(RLIMIT_AS, &saved) != 0) return std::nullopt;
  rlimit limit = saved;
  limit.rlim_cur = soft;
  if (setrlimit(RLIMIT_AS, &limit) != 0) return std::nullopt;
  const bool limited = memoryIsLimited();
  setrlimit(RLIMIT_AS, &saved);
  return limited;
}

TEST(MemoryIsLimited, FollowsTheLimitOnTheAddressSpace) {
  const std::optional<bool> unlimited = limitedUnder(RLIM_INFINITY);
  if (!unlimited) GTEST_SKIP() << "the limit is set and cannot be lifted";
  EXPECT_FALSE(*unlimited);
  EXPECT_EQ(limitedUnder(rlim_t{1} << 46), true);
}

}  // namespace
}  // namespace vextrel
