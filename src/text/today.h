// Today's date as the caller log's dates are compared with it.
#ifndef VEXTREL_TEXT_TODAY_H_
#define VEXTREL_TEXT_TODAY_H_

#include "platform/clock.h"
#include "text/text.h"

namespace vextrel {

// `date` as "MM-DD-YYYY": two-digit month and day, four-digit year.
Text dateText(const CalendarDate& date);

}  // namespace vextrel

#endif  // VEXTREL_TEXT_TODAY_H_
