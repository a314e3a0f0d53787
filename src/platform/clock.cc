#include "platform/clock.h"

#include <ctime>

namespace vextrel {

void loadTimeZone() { tzset(); }

CalendarDate dateAt(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CalendarDate today() { return dateAt(std::time(nullptr)); }

}  // namespace vextrel
