// The processors of a POSIX host that a process is held to, as taskset or
// a container's cpuset holds it.
#include <gtest/gtest.h>
#include <sched.h>

#include "platform/processors.h"

namespace vextrel {
namespace {

// Holds the calling thread to the first `count` of the CPUs it may run on
// while the object lives, then gives it back all of them.
class HeldToCpus {
 public:
  explicit HeldToCpus(int count) {
    sched_getaffinity(0, sizeof all_, &all_);
    cpu_set_t some;
    CPU_ZERO(&some);
    int kept = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && kept < count; ++cpu) {
      if (CPU_ISSET(cpu, &all_)) {
        CPU_SET(cpu, &some);
        ++kept;
      }
    }
    held_ = sched_setaffinity(0, sizeof some, &some) == 0;
  }
  ~HeldToCpus() { sched_setaffinity(0, sizeof all_, &all_); }
  HeldToCpus(const HeldToCpus&) = delete;
  HeldToCpus& operator=(const HeldToCpus&) = delete;

  bool held() const { return held_; }
  int allCount() const { return CPU_COUNT(&all_); }

 private:
  cpu_set_t all_;
  bool held_ = false;
};

TEST(ProcessorsPosixTest, CountsTheCpusTheProcessIsHeldTo) {
  const int all = processorCount();
  ASSERT_GE(all, 1);
  for (const int count : {1, 2}) {
    if (count > all) continue;
    const HeldToCpus cpus(count);
    ASSERT_TRUE(cpus.held());
    EXPECT_EQ(cpus.allCount(), all);
    EXPECT_EQ(processorCount(), count) << "held to " << count;
  }
  EXPECT_EQ(processorCount(), all);
}

}  // namespace
}  // namespace vextrel
