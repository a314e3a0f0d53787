// Conversions of numbers to whole numbers.
#ifndef VEXTREL_TEXT_ROUNDING_H_
#define VEXTREL_TEXT_ROUNDING_H_

#include "text/text.h"

namespace vextrel {

// The nearest whole number, ties to even; outside -32768 to 32767 (or not a
// number) the run ends with "Overflow".
int roundHalfEven(double value, const Where& where = Where::current());

// The largest whole number not above `value`, as a floating value.
double floorToInt(double value);

}  // namespace vextrel

#endif  // VEXTREL_TEXT_ROUNDING_H_
