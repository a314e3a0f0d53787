// Today's date as the run compares the caller log's dates with it, read from
// the system clock at each call; the run itself asks a DayClock, which reads
// the clock again only when its second has moved on (calls/caller_log.cc).
#ifndef VEXTREL_TESTS_SUPPORT_TODAY_TEXT_H_
#define VEXTREL_TESTS_SUPPORT_TODAY_TEXT_H_

#include "text/text.h"

namespace vextrel::testing {

// The system clock's date as "MM-DD-YYYY", ten characters.
Text todayText();

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_TODAY_TEXT_H_
