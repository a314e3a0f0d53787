#include "calls/call_table.h"

#include <functional>

#include "base/failure.h"
#include "base/failure_messages.h"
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
  slots_.reserve(static_cast<std::size_t>(capacity_) + 1);
  slots_.emplace_back();
}

CallRecord& CallTable::appendCall(std::string_view name,
                                  std::string_view logonTime,
                                  const Where& where) {
  chargeTextStorage(textBytes_, keptBytesOfCall(name, logonTime), where);
  CallRecord& call = slots_.emplace_back();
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
    if (slots_[first->second.slot].name == name) return &first->second;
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
