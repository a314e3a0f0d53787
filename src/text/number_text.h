// Writing single-precision numbers as text, as the bulletins show them.
#ifndef VEXTREL_TEXT_NUMBER_TEXT_H_
#define VEXTREL_TEXT_NUMBER_TEXT_H_

#include "text/text.h"

namespace vextrel {

// A sign position ("-" or a blank) and at most 7 significant digits, in
// fixed form (".5", "1440") or exponent form ("1E+07", "1.2E-07").
Text numberText(float value);

// numberText followed by one blank, the form used inside bulletin lines.
Text printedNumber(float value);

}  // namespace vextrel

#endif  // VEXTREL_TEXT_NUMBER_TEXT_H_
