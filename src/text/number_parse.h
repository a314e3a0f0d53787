// Reading numbers from texts: the settings' call count and list length, the
// hours and minutes of the caller log's times.
#ifndef VEXTREL_TEXT_NUMBER_PARSE_H_
#define VEXTREL_TEXT_NUMBER_PARSE_H_

#include <string_view>

#include "text/text.h"

namespace vextrel {

// The number at the start of `text`, 0 when there is none. Decimal (blanks,
// tabs, CR and LF inside it are skipped; E or D exponent) or "&H" / "&O"
// form; a "%" or "&" mark after it that the number does not fit ends the run
// with "Type mismatch", a value beyond double range with "Overflow".
double parseNumber(std::string_view text,
                   const Where& where = Where::current());

// A number read from a text, or the failure that reading it ends a run with.
struct NumberReading {
  double value = 0;          // 0 when `failure` is set
  std::string_view failure;  // "Overflow" or "Type mismatch", else empty
};

// parseNumber of `text` that leaves ending the run to the caller, for a
// value read once and first needed later.
NumberReading readNumber(std::string_view text);

}  // namespace vextrel

#endif  // VEXTREL_TEXT_NUMBER_PARSE_H_
