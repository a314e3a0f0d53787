#include "calls/call_table.h"

#include <algorithm>
#include <functional>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "platform/memory_pages.h"
#include "text/rounding.h"
#include "text/text_storage.h"

namespace vextrel {

namespace {

// The kept bytes a call's later texts may take: logoff time, the two flags
// and a city of at most 31 bytes.
constexpr std::size_t kRoomForLaterTexts = 5 + 1 + 1 + 31;

// The bytes a new call keeps: its name, its logon time and room for the
// texts it gets later.
std::size_t keptBytesOfCall(std::string_view name, std::string_view logonTime) {
  return name.size() + logonTime.size() + kRoomForLaterTexts;
}

}  // namespace

CallTable::CallTable(float maxCalls, const Where& where)
    : capacity_(roundHalfEven(maxCalls, where)) {
  if (capacity_ < 0 || capacity_ > kMaxCapacity) {
    fail(msg::kSubscriptOutOfRange, where);
  }
  // Room for the capacity and slot 0 at once, as the table is made.
  for (std::size_t room = static_cast<std::size_t>(capacity_) + 1; room > 0;) {
    const std::size_t slots = std::min(room, kBlockSlots);
    blocks_.emplace_back().reserve(slots);
    room -= slots;
  }
  openSlot();
}

CallRecord& CallTable::openSlot() {
  const std::size_t block = slotCount_ / kBlockSlots;
  if (block == blocks_.size()) blocks_.emplace_back();
  std::vector<CallRecord>& slots = blocks_[block];
  if (slots.size() == slots.capacity()) {
    // A new block, or the last of the capacity's full before kBlockSlots:
    // its room for kBlockSlots at once, rather than grown in steps.
    slots.reserve(kBlockSlots);
    preparePages(slots.data() + slots.size(),
                 (slots.capacity() - slots.size()) * sizeof(CallRecord));
  } else if (slots.empty()) {
    preparePages(slots.data(), slots.capacity() * sizeof(CallRecord));
  }
  ++slotCount_;
  return slots.emplace_back();
}

CallRecord& CallTable::appendCall(std::string_view name,
                                  std::string_view logonTime,
                                  const Where& where) {
  chargeTextStorage(textBytes_, keptBytesOfCall(name, logonTime), where);
  CallRecord& call = openSlot();
  call.newUserFlag = " ";
  call.dropFlag = " ";
  call.name = name;
  const std::size_t hash = std::hash<std::string_view>{}(name);
  if (NameCount* count = countOf(name, hash)) {
    call.callsToday = ++count->calls;
  } else {
    countsByNameHash_.emplace(hash, NameCount{callCount(), 1});
    call.callsToday = 1;
  }
  call.logonTime = logonTime;
  return call;
}

CallTable::NameCount* CallTable::countOf(std::string_view name,
                                         std::size_t hash) {
  auto [first, last] = countsByNameHash_.equal_range(hash);
  for (; first != last; ++first) {
    if (slot(first->second.slot).name == name) return &first->second;
  }
  return nullptr;
}

void zeroSkippedMinutes(CallTable& table) {
  for (std::size_t slot = 1; slot <= table.callCount(); ++slot) {
    CallRecord& call = table.slot(slot);
    if (isSkippedCall(call)) call.minutesOnline = 0;
  }
}

}  // namespace vextrel
