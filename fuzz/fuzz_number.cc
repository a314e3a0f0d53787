// Numbers read from and written as texts: parseNumber on the input as a text,
// numberText on the float whose bits are the input's first four bytes and on
// the float of the parsed value.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "require.h"
#include "text/number_parse.h"
#include "text/number_text.h"

namespace vextrel::fuzz {
namespace {

// Digits kept by numberText, and the places its fixed form holds.
constexpr int kShownDigits = 7;
constexpr int kMaxFixedPlaces = 7;
// Seven significant digits are within half a unit of the seventh digit,
// plus the little that rounding to 16 digits first may add.
constexpr double kRelativeError = 5.000001e-7;

// What parseNumber gave: a value, or the message it failed with.
struct Parsed {
  double value = 0;
  std::string failure;
  bool operator==(const Parsed&) const = default;
};

Parsed parse(std::string_view text) {
  try {
    return {parseNumber(text), ""};
  } catch (const Failure& failure) {
    return {0, failure.message()};
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
  for (char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

void checkParse(std::string_view text) {
  const Parsed parsed = parse(text);
  if (!parsed.failure.empty()) {
    require(parsed.failure == msg::kTypeMismatch ||
                parsed.failure == msg::kOverflow,
            "parseNumber fails only with Type mismatch or Overflow");
  } else {
    require(std::isfinite(parsed.value), "a parsed number is finite");
  }
  const std::string owned(text);
  require(parse(" \t\n" + owned) == parsed, "leading blanks change nothing");
  require(parse(owned + "!") == parsed, "a final ! changes nothing");
  if (!text.empty() && text.size() <= 18 && allDigits(text)) {
    require(parsed.value == std::strtod(owned.c_str(), nullptr),
            "plain digits are read exactly");
  }
}

// numberText's digits of a magnitude: `digits` × 10^`exponent`, `digits`
// without leading or trailing zeros ("0" for zero).
struct ShownNumber {
  std::string digits;
  int exponent = 0;
  bool exponentForm = false;
};

// True when `digits` is digits only and ends in another digit than 0.
bool isFraction(std::string_view digits) {
  return !digits.empty() && allDigits(digits) && digits.back() != '0';
}

// The exponent of "E+05", "E-45", "E+100": a sign, then two digits, or
// three from 100 up.
std::optional<int> readPower(std::string_view text) {
  if (text.size() < 4 || text[0] != 'E' || (text[1] != '+' && text[1] != '-')) {
    return std::nullopt;
  }
  const std::string power(text.substr(2));
  if (power.size() > 3 || !allDigits(power)) return std::nullopt;
  if (power.size() == 3 && power[0] == '0') return std::nullopt;
  const int value = std::atoi(power.c_str());
  return text[1] == '-' ? -value : value;
}

// Reads the text after the sign position. Fixed form: "0", "1440", "2.5",
// ".0005"; exponent form: one digit, maybe "." and more, then the power.
// Nothing when the text has neither form.
std::optional<ShownNumber> readShown(std::string_view text) {
  const std::size_t powerAt = std::min(text.find('E'), text.size());
  const std::string_view mantissa = text.substr(0, powerAt);
  const std::size_t pointAt = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, pointAt);
  const std::string_view fraction = pointAt == std::string_view::npos
                                        ? std::string_view()
                                        : mantissa.substr(pointAt + 1);
  ShownNumber shown;
  shown.exponentForm = powerAt < text.size();
  if (!allDigits(whole)) return std::nullopt;
  if (pointAt != std::string_view::npos && !isFraction(fraction)) {
    return std::nullopt;
  }
  if (shown.exponentForm) {
    const std::optional<int> power = readPower(text.substr(powerAt));
    if (!power || whole.size() != 1 || whole == "0") return std::nullopt;
    shown.exponent = *power;
  } else if (whole.empty() ? fraction.empty()
                           : whole.front() == '0' && mantissa != "0") {
    return std::nullopt;
  }
  shown.digits = std::string(whole) + std::string(fraction);
  shown.exponent -= static_cast<int>(fraction.size());
  if (shown.digits == "0") return shown;
  shown.digits.erase(0, shown.digits.find_first_not_of('0'));
  while (shown.digits.back() == '0') {
    shown.digits.pop_back();
    ++shown.exponent;
  }
  return shown;
}

void checkNumberText(float value) {
  const std::string text = numberText(value);
  require(printedNumber(value) == text + " ", "printedNumber adds a blank");
  require(!text.empty() && text.front() == (value < 0 ? '-' : ' '),
          "numberText starts with its sign position");
  if (!std::isfinite(value)) return;
  const std::optional<ShownNumber> shown =
      readShown(std::string_view(text).substr(1));
  require(shown.has_value(), "numberText has the fixed or the exponent form");
  const int count = static_cast<int>(shown->digits.size());
  require(count <= kShownDigits, "numberText shows at most 7 digits");
  if (value == 0) {
    require(text == " 0", "zero is written 0");
    return;
  }
  const bool fixedFits = std::abs(shown->exponent) <= kMaxFixedPlaces &&
                         count + shown->exponent <= kMaxFixedPlaces;
  require(shown->exponentForm != fixedFits,
          "the exponent form is used exactly when the fixed one does not fit");
  const Parsed back = parse(text);
  require(back.failure.empty(), "numberText reads back");
  require(std::fabs(back.value - static_cast<double>(value)) <=
              kRelativeError * std::fabs(static_cast<double>(value)),
          "numberText reads back within its seven digits");
  if (value > 0) {
    require(numberText(-value) == "-" + text.substr(1),
            "a negative number differs only in its sign");
  }
}

}  // namespace
}  // namespace vextrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vextrel::fuzz::checkParse(text);
  if (size >= sizeof(float)) {
    float value;
    std::memcpy(&value, data, sizeof value);
    vextrel::fuzz::checkNumberText(value);
  }
  try {
    const double parsed = vextrel::parseNumber(text);
    if (std::fabs(parsed) <= std::numeric_limits<float>::max()) {
      vextrel::fuzz::checkNumberText(static_cast<float>(parsed));
    }
  } catch (const vextrel::Failure&) {
  }
  return 0;
}
