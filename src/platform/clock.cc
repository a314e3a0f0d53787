#include "platform/clock.h"

#include <ctime>

namespace vextrel {

void loadTimeZone() { tzset(); }

CalendarDate today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::int64_t clockSecond() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace vextrel
