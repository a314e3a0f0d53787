// Writing single-precision numbers as text, as the bulletins show them.
#ifndef VEXTREL_TEXT_NUMBER_TEXT_H_
#define VEXTREL_TEXT_NUMBER_TEXT_H_

#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace vextrel {

// A sign position ("-" or a blank) and at most 7 significant digits, in
// fixed form (".5", "1440") or exponent form ("1E+07", "1.2E-07").
Text numberText(float value);

// The text numberText(value) gives, kept as long as this object is. The
// usual figure of a bulletin, a whole number below ten million, is made in
// place without allocating: a bulletin writes thousands.
class NumberText {
 public:
  explicit NumberText(float value);
  NumberText(const NumberText&) = delete;
  NumberText& operator=(const NumberText&) = delete;

  // The sign position and the digits.
  std::string_view view() const {
    return length_ > 0 ? std::string_view(digits_, length_) : general_;
  }

 private:
  // The sign position and up to seven digits, when length_ is not 0.
  char digits_[8];
  std::size_t length_ = 0;
  // Every other number's text.
  Text general_;
};

// numberText followed by one blank, the form used inside bulletin lines.
Text printedNumber(float value);

}  // namespace vextrel

#endif  // VEXTREL_TEXT_NUMBER_TEXT_H_
