#include <gtest/gtest.h>
#include <sys/resource.h>

#include <optional>

#include "platform/memory_limit.h"

namespace vextrel {
namespace {

// memoryIsLimited() while the soft limit on the address space is `soft`,
// which it sets and puts back around the call alone; nullopt when the
// limit cannot be set so, or the host does not keep it (an emulator such
// as qemu-user takes the limit and gives back its own).
std::optional<bool> limitedUnder(rlim_t soft) {
  rlimit saved{};
  if (getrlimit(RLIMIT_AS, &saved) != 0) return std::nullopt;
  rlimit limit = saved;
  limit.rlim_cur = soft;
  if (setrlimit(RLIMIT_AS, &limit) != 0) return std::nullopt;
  rlimit kept{};
  const bool asSet = getrlimit(RLIMIT_AS, &kept) == 0 && kept.rlim_cur == soft;
  const bool limited = memoryIsLimited();
  setrlimit(RLIMIT_AS, &saved);
  if (!asSet) return std::nullopt;
  return limited;
}

TEST(MemoryIsLimited, FollowsTheLimitOnTheAddressSpace) {
  const std::optional<bool> unlimited = limitedUnder(RLIM_INFINITY);
  const std::optional<bool> limited = limitedUnder(rlim_t{1} << 46);
  if (!unlimited || !limited) {
    GTEST_SKIP() << "the host does not keep the limits set";
  }
  EXPECT_FALSE(*unlimited);
  EXPECT_TRUE(*limited);
}

}  // namespace
}  // namespace vextrel
