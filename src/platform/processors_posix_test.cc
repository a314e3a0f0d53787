// The processors of a POSIX host that a process is held to, as taskset or
// a container's cpuset holds it.
#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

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

// The CPUs the calling thread may run on.
cpu_set_t allowedCpus() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  return allowed;
}

TEST(ProcessorsPosixTest, StartsAThreadAwayFromABusyCpuAndLetsItMoveAgain) {
  ASSERT_GE(currentProcessor(), 0);
  for (const int count : {1, 2, 3}) {
    if (count > processorCount()) continue;
    SCOPED_TRACE("held to " + std::to_string(count));
    const HeldToCpus cpus(count);
    ASSERT_TRUE(cpus.held());
    const cpu_set_t before = allowedCpus();
    for (int turn = 0; turn < 2 * count; ++turn) {
      // On a thread of its own, as a reading thread starts.
      std::thread([&] {
        const int busy = currentProcessor();
        // The host may move the thread back at any time; not every time
        // before it is asked where it runs.
        int away = 0;
        for (int tries = 0; tries < 5; ++tries) {
          startAwayFrom(busy, turn);
          away += currentProcessor() != busy;
        }
        EXPECT_EQ(away > 0, count > 1) << "turn " << turn;
        const cpu_set_t after = allowedCpus();
        EXPECT_TRUE(CPU_EQUAL(&after, &before)) << "turn " << turn;
      }).join();
    }
  }
}

TEST(ProcessorsPosixTest, LeavesAThreadAsItIsWhereNoCpuIsNamed) {
  const cpu_set_t before = allowedCpus();
  startAwayFrom(-1, 0);
  startAwayFrom(CPU_SETSIZE, 1);
  const cpu_set_t after = allowedCpus();
  EXPECT_TRUE(CPU_EQUAL(&after, &before));
}

}  // namespace
}  // namespace vextrel
