// The date of the caller log's last logon line, which dates both bulletins.
#ifndef VEXTREL_CALLS_LOG_DATE_H_
#define VEXTREL_CALLS_LOG_DATE_H_

#include "text/text.h"

namespace vextrel {

struct LogDate {
  Text monthDigits;  // normally two digits
  Text monthName;    // "Jan" to "Dec"; kept when monthDigits names no month
  Text dayDigits;
  Text yearDigits;  // the last two digits of the year
};

}  // namespace vextrel

#endif  // VEXTREL_CALLS_LOG_DATE_H_
