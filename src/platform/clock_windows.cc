#include "platform/clock.h"

#include <windows.h>

namespace vextrel {

// Windows keeps the time zone in the system, and GetLocalTime asks it each
// time without opening a file of the program's: there is nothing to read
// ahead.
void loadTimeZone() {}

CalendarDate today() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return CalendarDate{local.wYear, local.wMonth, local.wDay};
}

}  // namespace vextrel
