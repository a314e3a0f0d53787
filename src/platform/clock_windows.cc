#include <windows.h>

#include "platform/clock.h"

namespace vextrel {

namespace {

// Seconds from the start of 1601, where Windows counts from, to 1970.
constexpr ULONGLONG kSecondsTo1970 = 11644473600ULL;
constexpr ULONGLONG kTicksPerSecond = 10000000ULL;

}  // namespace

// Windows keeps the time zone in the system, and asks it each time without
// opening a file of the program's: there is nothing to read ahead.
void loadTimeZone(const Where&) {}

// Through the system's own time zone rather than the C library's, which
// would take a TZ variable in its own, older form.
CalendarDate dateAt(std::time_t time) {
  const ULONGLONG ticks =
      (static_cast<ULONGLONG>(time) + kSecondsTo1970) * kTicksPerSecond;
  const FILETIME universal{static_cast<DWORD>(ticks),
                           static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc;
  SYSTEMTIME local;
  if (!FileTimeToSystemTime(&universal, &utc)) return CalendarDate{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  return CalendarDate{local.wYear, local.wMonth, local.wDay};
}

CalendarDate today() { return dateAt(std::time(nullptr)); }

}  // namespace vextrel
