#include "platform/clock.h"

#include <ctime>

namespace vextrel {

void loadTimeZone() { tzset(); }

namespace {

CalendarDate dateAt(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

CalendarDate today() { return dateAt(std::time(nullptr)); }

CalendarDate DayClock::today() {
  const std::time_t now = std::time(nullptr);
  if (static_cast<std::int64_t>(now) != second_) {
    second_ = static_cast<std::int64_t>(now);
    date_ = dateAt(now);
  }
  return date_;
}

}  // namespace vextrel
