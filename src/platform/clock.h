// The system clock.
#ifndef VEXTREL_PLATFORM_CLOCK_H_
#define VEXTREL_PLATFORM_CLOCK_H_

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

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_CLOCK_H_
