// The system clock.
#ifndef VEXTREL_PLATFORM_CLOCK_H_
#define VEXTREL_PLATFORM_CLOCK_H_

#include <cstdint>
#include <ctime>

#include "base/where.h"

namespace vextrel {

// A calendar date in the host's local time.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Reads the host's local time zone (TZ, else /etc/localtime) now, while the
// run holds no file open: the C library reads it once, on first use, and
// takes UTC silently when no file handle is free at that moment. A zone
// file that is there but cannot be read, which the C library would take
// for UTC just as silently, ends the run with its file error at `where`, as
// a file only read does; a zone the host does not have stays UTC.
void loadTimeZone(const Where& where = Where::current());

// Today's date by the system clock, in the time zone loadTimeZone() read.
CalendarDate today();

// The date at `time`, in the time zone loadTimeZone() read.
CalendarDate dateAt(std::time_t time);

// today() for a caller that asks again and again: the clock's date is
// worked out again only when its second has moved on.
class DayClock {
 public:
  // Today's date, as today() gives it: a read and its date at once. Used
  // by tests; the scan reads the clock through dateChanged().
  CalendarDate today() {
    dateChanged();
    return date_;
  }

  // Reads the clock: true when today's date, which date() then gives, is
  // not the one of the read before, and at the first read. Inline: the scan
  // of the caller log reads the clock at each logon line it reads, and its
  // second is all that is compared while it stays the same.
  bool dateChanged() {
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    if (now == second_) return false;
    const bool first = second_ == kNever;
    second_ = now;
    const CalendarDate date = dateAt(static_cast<std::time_t>(now));
    if (!first && date == date_) return false;
    date_ = date;
    return true;
  }

  // The date of the last read.
  const CalendarDate& date() const { return date_; }

 private:
  // The second before the first read, which the clock never gives.
  static constexpr std::int64_t kNever = INT64_MIN;

  std::int64_t second_ = kNever;
  CalendarDate date_;
};

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_CLOCK_H_
