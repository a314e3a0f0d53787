// The system clock.
#ifndef VEXTREL_PLATFORM_CLOCK_H_
#define VEXTREL_PLATFORM_CLOCK_H_

#include <cstdint>

namespace vextrel {

// A calendar date in the host's local time.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Reads the host's local time zone (TZ, else /etc/localtime) now, while the
// run holds no file open: the C library reads it once, on first use, and
// takes UTC silently when no file handle is free at that moment.
void loadTimeZone();

// Today's date by the system clock, in the time zone loadTimeZone() read.
CalendarDate today();

// The system clock's time in whole seconds: a date asked for in the same
// second need not be asked for again.
std::int64_t clockSecond();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_CLOCK_H_
