#include "text/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vextrel {

namespace {

// Digits kept of a number's magnitude.
constexpr std::size_t kShownDigits = 7;
// The fixed form holds numbers up to this many places either way.
constexpr int kMaxFixedPlaces = 7;
// The smallest whole number shown in the exponent form.
constexpr float kSmallestExponentForm = 10000000.0f;

// A magnitude as `digits` × 10^`exponent`, `digits` without trailing zeros.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

// Adds 1 to the last digit; false when the carry runs out of the first.
bool incrementDigits(std::string& digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return true;
    }
    *digit = '0';
  }
  return false;
}

// The nearest 16 significant digits, cut to 7 with the eighth rounding half
// up, trailing zeros dropped.
DecimalDigits shownDigits(double magnitude) {
  if (magnitude == 0.0) return {"0", 0};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15e", magnitude);
  std::string digits(1, buffer[0]);
  digits.append(buffer + 2, 15);
  int firstExponent =
      static_cast<int>(std::strtol(std::strchr(buffer, 'e') + 1, nullptr, 10));
  const bool roundUp = digits[kShownDigits] >= '5';
  digits.resize(kShownDigits);
  if (roundUp && !incrementDigits(digits)) {
    digits = "1";
    ++firstExponent;
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  const int count = static_cast<int>(digits.size());
  return {digits, firstExponent - (count - 1)};
}

Text fixedForm(const DecimalDigits& number) {
  const std::string& digits = number.digits;
  const int count = static_cast<int>(digits.size());
  const int whole = count + number.exponent;
  if (number.exponent >= 0) {
    return digits + std::string(static_cast<std::size_t>(number.exponent), '0');
  }
  if (whole > 0) {
    const std::size_t split = static_cast<std::size_t>(whole);
    return digits.substr(0, split) + "." + digits.substr(split);
  }
  return "." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
}

Text exponentForm(const DecimalDigits& number) {
  const std::string& digits = number.digits;
  Text text(1, digits.front());
  if (digits.size() > 1) text += "." + digits.substr(1);
  const int exponent = number.exponent + static_cast<int>(digits.size()) - 1;
  char written[16];
  std::snprintf(written, sizeof written, "E%c%02d", exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return text + written;
}

Text magnitudeText(double magnitude) {
  if (std::isnan(magnitude)) return "NAN";
  if (std::isinf(magnitude)) return "INF";
  const DecimalDigits number = shownDigits(magnitude);
  const int count = static_cast<int>(number.digits.size());
  if (std::abs(number.exponent) <= kMaxFixedPlaces &&
      count + number.exponent <= kMaxFixedPlaces) {
    return fixedForm(number);
  }
  return exponentForm(number);
}

}  // namespace

NumberText::NumberText(float value) {
  const char sign = value < 0.0f ? '-' : ' ';
  const float magnitude = std::fabs(value);
  // The usual figure of a bulletin, a whole number below ten million, is
  // its plain digits.
  // Below ten million a float converts to a long exactly when it is whole.
  if (magnitude < kSmallestExponentForm &&
      static_cast<float>(static_cast<long>(magnitude)) == magnitude) {
    char reversed[7];
    std::size_t count = 0;
    long whole = static_cast<long>(magnitude);
    do {
      reversed[count++] = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole > 0);
    digits_[0] = sign;
    for (std::size_t i = 0; i < count; ++i) {
      digits_[1 + i] = reversed[count - 1 - i];
    }
    length_ = 1 + count;
    return;
  }
  general_ = sign + magnitudeText(static_cast<double>(magnitude));
}

Text numberText(float value) { return Text(NumberText(value).view()); }

Text printedNumber(float value) { return numberText(value) + " "; }

}  // namespace vextrel
