/*
 * Exercises the call table from its making to the clearing of minutes: the capacity is rounded and
 * then checked, slot 0 exists before any call, and an appended call takes the next slot with the
 * running count of its name. The tests fill in further fields through the references that the
 * table hands out. Failures are compared by message, which tells a range failure from an overflow
 * or exhausted text storage.
 */
#include "calls/call_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "support/catch_failure.h"
#include "text/text_storage.h"

namespace vextrel {
namespace {

using testing::failureOf;

TEST(CallTable, CapacityIsMaxCallsRoundedHalfToEven) {
  struct Case {
    float maxCalls;
    int capacity;
  };
  // Rounding comes before the range check, so -0.5 becomes 0 and 16383.4 becomes 16383, and both
  // pass.
  const std::vector<Case> cases = {
      {2.5f, 2}, {3.5f, 4},      {-0.5f, 0},
      {0, 0},    {16383, 16383}, {16383.4f, 16383},
  };
  for (const Case& c : cases) {
    const CallTable table(c.maxCalls);
    EXPECT_EQ(table.capacity(), c.capacity) << "maxCalls " << c.maxCalls;
    EXPECT_EQ(table.callCount(), 0u);
  }
}

TEST(CallTable, RejectsCapacityOutsideItsRange) {
  struct Case {
    float maxCalls;
    std::string_view message;
  };
  // -0.6 rounds to -1 and is below the range, while 32767.5 goes to the even 32768, which no
  // longer fits 16 bits and fails earlier, in the rounding.
  const std::vector<Case> cases = {
      {-1, msg::kSubscriptOutOfRange},
      {-0.6f, msg::kSubscriptOutOfRange},
      {16384, msg::kSubscriptOutOfRange},
      {20000, msg::kSubscriptOutOfRange},
      {32767, msg::kSubscriptOutOfRange},
      // Ties go to the even neighbour: -32768.5 still fits 16 bits.
      {-32768.5f, msg::kSubscriptOutOfRange},
      {32767.5f, msg::kOverflow},
      {-32768.6f, msg::kOverflow},
      {1e10f, msg::kOverflow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { CallTable table(c.maxCalls); }), c.message)
        << "maxCalls " << c.maxCalls;
  }
}

TEST(CallTable, SlotZeroStartsEmptyAndIsTheCurrentCallBeforeAnyLogon) {
  CallTable table(5);
  CallRecord& slotZero = table.currentCall();
  // Addresses are compared, as an equal copy would not show that both calls reach the same record.
  EXPECT_EQ(&slotZero, &table.slot(0));
  EXPECT_EQ(slotZero.name, "");
  EXPECT_EQ(slotZero.newUserFlag, "");
  EXPECT_EQ(slotZero.dropFlag, "");
  EXPECT_EQ(slotZero.callsToday, 0);
}

TEST(CallTable, AppendCallOpensASlotWithCreationValuesAndFlagsBlank) {
  CallTable table(5);
  CallRecord& call = table.appendCall("Moth Rider", "14:05");
  EXPECT_EQ(table.callCount(), 1u);
  EXPECT_EQ(&call, &table.currentCall());
  EXPECT_EQ(&call, &table.slot(1));
  EXPECT_EQ(call.name, "Moth Rider");
  EXPECT_EQ(call.logonTime, "14:05");
  EXPECT_EQ(call.logoffTime, "");
  EXPECT_EQ(call.newUserFlag, " ");
  EXPECT_EQ(call.dropFlag, " ");
  EXPECT_EQ(call.city, "");
  EXPECT_EQ(call.callsToday, 1);
  // One sum covers the seven counters that start at 0.
  EXPECT_EQ(call.downloads + call.uploads + call.messages + call.newUsers +
                call.carrierDrops + call.minutesOnline + call.badPasswords,
            0);
}

TEST(CallTable, CallsTodayCountsExactlyEqualNamesUpToEachCall) {
  struct Case {
    std::vector<std::string> names;
    std::vector<float> callsToday;
  };
  // Case and leading or trailing spaces make a different name, and an empty name is counted like
  // the others.
  const std::vector<Case> cases = {
      {{"alpha", "beta", "alpha", "ALPHA", "alpha"}, {1, 1, 2, 1, 3}},
      {{"Moth", "Moth ", " Moth", "Moth"}, {1, 1, 1, 2}},
      {{"", "", "x"}, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    CallTable table(10);
    for (const std::string& name : c.names) table.appendCall(name, "10:00");
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(table.slot(i + 1).callsToday, c.callsToday[i])
          << "call " << i + 1 << " \"" << c.names[i] << "\"";
    }
  }
}

TEST(CallTable, GrowsPastItsCapacityKeepingEveryCall) {
  // Capacities whose room ends before, at and inside a block of slots.
  for (const int capacity : {0, 255, 300, 511}) {
    // With slot 0 the room is 1, 256, 301 or 512 slots. At 301 the second block starts with room
    // for 45 and has to be enlarged once those are full.
    CallTable table(static_cast<float>(capacity));
    for (int i = 0; i < 1000; ++i) {
      CallRecord& call =
          table.appendCall("caller " + std::to_string(i % 7), "12:00");
      // Written before the next append, since enlarging a partly sized block moves its records and
      // ends references to them.
      call.downloads = static_cast<float>(i);
      EXPECT_EQ(&table.currentCall(), &call) << capacity << ", call " << i;
    }
    EXPECT_EQ(table.capacity(), capacity);
    ASSERT_EQ(table.callCount(), 1000u);
    EXPECT_EQ(table.slot(0).name, "");
    for (std::size_t slot = 1; slot <= 1000; ++slot) {
      const CallRecord& call = table.slot(slot);
      const int i = static_cast<int>(slot) - 1;
      ASSERT_EQ(call.name, "caller " + std::to_string(i % 7))
          << capacity << ", slot " << slot;
      EXPECT_EQ(call.callsToday, static_cast<float>(i / 7 + 1)) << slot;
      EXPECT_EQ(call.downloads, static_cast<float>(i)) << slot;
    }
    // Call 1000 has i = 999, and 999 / 7 + 1 = 143.
    EXPECT_EQ(table.slot(1000).callsToday, 143);
  }
}

// Each call keeps its name once and 43 bytes for its times, marks and
// location: 2,094 calls of distinct 32,000-byte names leave 10,822 bytes of
// the 64 MiB, and one more is past it.
TEST(CallTable, EndsWithOutOfStringSpaceJustPastTheStorage) {
  CallTable table(0);
  // The number comes first and a space ends it, so the names stay distinct when padded with x to
  // 32,000 bytes.
  const auto nameOfCall = [](int call) {
    std::string name = std::to_string(call) + " ";
    name.resize(32000, 'x');
    return name;
  };
  for (int call = 1; call <= 2094; ++call) {
    table.appendCall(nameOfCall(call), "12:00");
  }
  EXPECT_EQ(table.callCount(), 2094u);
  // This call needs 32,000 + 43 bytes, more than the 10,822 left. The storage is charged before a
  // slot is opened, so the failure comes before the table grows.
  EXPECT_EQ(failureOf([&] { table.appendCall(nameOfCall(2095), "12:00"); }),
            msg::kOutOfStringSpace);
}

TEST(ZeroSkippedMinutes, ClearsOnlySkippedCallsAndLeavesSlotZero) {
  CallTable table(10);
  // Slot 0 has no logoff time and would count as skipped, so its minutes survive only because the
  // clearing starts at slot 1.
  table.slot(0).minutesOnline = 9;  // activity before today's first logon
  struct Case {
    const char* logoffTime;
    float badPasswords;
    float minutesAfter;
  };
  const std::vector<Case> cases = {
      {"", 0, 0},
      {"10:30", 0, 30},
      {"10:30", 3, 0},
      {"10:30", 4, 30},
  };
  for (const Case& c : cases) {
    CallRecord& call = table.appendCall("caller", "10:00");
    call.logoffTime = c.logoffTime;
    call.badPasswords = c.badPasswords;
    call.minutesOnline = 30;
    // A value besides the minutes, to show that clearing leaves the other counters of a skipped
    // call alone.
    call.downloads = 2;
  }
  zeroSkippedMinutes(table);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(table.slot(i + 1).minutesOnline, cases[i].minutesAfter)
        << "call " << i + 1;
    EXPECT_EQ(table.slot(i + 1).downloads, 2);
  }
  EXPECT_EQ(table.slot(0).minutesOnline, 9);
}

}  // namespace
}  // namespace vextrel
