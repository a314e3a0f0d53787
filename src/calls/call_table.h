// The table of today's calls. Slot 0 collects the activity read before
// today's first logon and is never listed or totalled, so a scan may pass
// over such lines; today's calls are in slots 1 to callCount(), in log
// order. The table has room for `capacity`
// calls and grows when a busier day brings more, so no call is dropped.
#ifndef VEXTREL_CALLS_CALL_TABLE_H_
#define VEXTREL_CALLS_CALL_TABLE_H_

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calls/call_record.h"
#include "text/text.h"

namespace vextrel {

class CallTable {
 public:
  // The largest capacity a table may be created with.
  static constexpr int kMaxCapacity = 16383;

  // A table with room for roundHalfEven(maxCalls) calls: "Overflow" outside
  // the 16-bit range, "Subscript out of range" below 0 or above kMaxCapacity.
  explicit CallTable(float maxCalls, const Where& where = Where::current());

  // The number of calls the table was created for. For tests: the run only
  // sizes the table by it.
  int capacity() const { return capacity_; }

  // The number of today's calls so far, which is also the current slot.
  std::size_t callCount() const { return slotCount_ - 1; }

  // Opens the next slot as today's newest call with `name` and `logonTime`;
  // counts callsToday by exact comparison of names.
  CallRecord& appendCall(std::string_view name, std::string_view logonTime,
                         const Where& where = Where::current());

  // The newest of today's calls, or slot 0 before the first of them.
  CallRecord& currentCall() { return slot(slotCount_ - 1); }

  // The record in `slot`, 0 to callCount().
  CallRecord& slot(std::size_t slot) {
    return blocks_[slot / kBlockSlots][slot % kBlockSlots];
  }
  const CallRecord& slot(std::size_t slot) const {
    return blocks_[slot / kBlockSlots][slot % kBlockSlots];
  }

 private:
  // How many of today's calls so far bear the name of call `slot`, the
  // first of them: the count refers to that call's name, keeping no copy.
  struct NameCount {
    std::size_t slot = 0;
    float calls = 0;
  };

  // The count of `name` among the counts of its hash, or null.
  NameCount* countOf(std::string_view name, std::size_t hash);

  // The slots are kept in blocks of kBlockSlots that stay where they are,
  // so that a day busier than the table was made for adds a block rather
  // than moving every record so far to room twice as large, and the pages
  // of a block are asked for at once as its first slot is opened.
  static constexpr std::size_t kBlockSlots = 256;

  // Opens the next slot, a record of zeros and empty texts.
  CallRecord& openSlot();

  int capacity_ = 0;
  // Each block's room is reserved as it is made for the capacity, the last
  // of them holding what the capacity needs, and for kBlockSlots when a
  // busier day fills it.
  std::vector<std::vector<CallRecord>> blocks_;
  std::size_t slotCount_ = 0;
  std::unordered_multimap<std::size_t, NameCount> countsByNameHash_;
  std::size_t textBytes_ = 0;
};

// Clears the minutes of every skipped call in slots 1 to callCount().
void zeroSkippedMinutes(CallTable& table);

}  // namespace vextrel

#endif  // VEXTREL_CALLS_CALL_TABLE_H_
