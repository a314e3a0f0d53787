/*
 * Formats a calendar date as text, padding its numbers with zeros.
 */
#include "text/today.h"

#include <cstdio>

namespace vextrel {

Text dateText(const CalendarDate& date) {
  // Three 32-bit ints take at most 33 characters, the dashes and zero byte 3.
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day,
                date.year);
  return text;
}

}  // namespace vextrel
