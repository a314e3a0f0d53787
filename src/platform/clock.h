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

// Today's date by the system clock.
CalendarDate today();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_CLOCK_H_
