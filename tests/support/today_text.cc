/*
 * Formats the platform clock's current day, keeping nothing between calls.
 */
#include "support/today_text.h"

#include "platform/clock.h"
#include "text/today.h"

namespace vextrel::testing {

Text todayText() { return dateText(today()); }

}  // namespace vextrel::testing
