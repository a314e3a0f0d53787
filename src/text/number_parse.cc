#include "text/number_parse.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/failure.h"
#include "base/failure_messages.h"

namespace vextrel {

namespace {

// Of the number itself, no more characters than this are looked at.
constexpr std::size_t kMaxNumberLength = 255;
// Only this many significant digits count; later ones only move the point.
constexpr std::size_t kMaxSignificantDigits = 18;
// An exponent this large already puts any value out of range (or to zero);
// more exponent digits change nothing.
constexpr long kExponentCap = 100000;
// The largest magnitude of a number in "&H" or "&O" form.
constexpr std::uint64_t kMaxRadixValue = 0xFFFFFFFF;

// The mark that may follow a number and restrict it.
enum class Mark { kNone, kInteger, kLong };

bool isLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool isInnerBlank(char c) { return isLeadingBlank(c) || c == '\r'; }

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

Mark markAt(std::string_view number, std::size_t position) {
  if (position >= number.size()) return Mark::kNone;
  if (number[position] == '%') return Mark::kInteger;
  if (number[position] == '&') return Mark::kLong;
  return Mark::kNone;
}

// Whether a number fits the mark that follows it.
bool fitsMark(Mark mark, bool digitsOnly, double value) {
  return mark == Mark::kNone ||
         (mark == Mark::kInteger && digitsOnly && value >= -32768.0 &&
          value <= 32767.0) ||
         (mark == Mark::kLong && digitsOnly && value >= -2147483648.0 &&
          value <= 2147483647.0);
}

// The value of `c` as a digit of `base`, or -1 when it is none.
int digitValue(char c, unsigned base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < static_cast<int>(base) ? value : -1;
}

// A value read in "&" form taken as a two's-complement number: 16 bits
// when it fits them and no "&" mark asks for 32.
double twosComplement(std::int64_t value, Mark mark) {
  if (value >= 0 && value <= 0xFFFF && mark != Mark::kLong) {
    return static_cast<double>(value >= 0x8000 ? value - 0x10000 : value);
  }
  return static_cast<double>(
      static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// The number in "&H" or "&O" form; `number` starts after the "&".
NumberReading readRadixNumber(std::string_view number) {
  std::size_t position = 0;
  unsigned base = 8;
  if (position < number.size() &&
      (number[position] == 'H' || number[position] == 'h')) {
    base = 16;
    ++position;
  } else if (position < number.size() &&
             (number[position] == 'O' || number[position] == 'o')) {
    ++position;
  }
  bool negative = false;
  if (position < number.size() &&
      (number[position] == '+' || number[position] == '-')) {
    negative = number[position] == '-';
    ++position;
  }
  std::uint64_t magnitude = 0;
  for (; position < number.size(); ++position) {
    const int digit = digitValue(number[position], base);
    if (digit < 0) break;
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    if (magnitude > kMaxRadixValue) return {0, msg::kOverflow};
  }
  const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude)
                                      : static_cast<std::int64_t>(magnitude);
  const Mark mark = markAt(number, position);
  const double result = twosComplement(value, mark);
  if (!fitsMark(mark, true, result)) return {0, msg::kTypeMismatch};
  return {result, {}};
}

// A number in decimal form as read, before it becomes a double.
struct DecimalNumber {
  bool negative = false;
  std::string digits;      // significant digits, no leading zero
  long pointShift = 0;     // the power of ten that `digits` is scaled by
  long exponent = 0;       // the exponent as written, capped
  bool digitsOnly = true;  // neither a decimal point nor an exponent
  std::size_t end = 0;     // where the number (with its blanks) ends
};

// Reads the decimal form front to back, skipping blanks anywhere inside.
class DecimalScanner {
 public:
  explicit DecimalScanner(std::string_view number) : number_(number) {}

  DecimalNumber scan() {
    result_.negative = readSign();
    readMantissa();
    readExponent();
    skipBlanks();
    result_.end = position_;
    return result_;
  }

 private:
  void skipBlanks() {
    while (position_ < number_.size() && isInnerBlank(number_[position_])) {
      ++position_;
    }
  }

  // The character at the next position after blanks; 0 at the end.
  char peek() {
    skipBlanks();
    return position_ < number_.size() ? number_[position_] : '\0';
  }

  bool readSign() {
    const char c = peek();
    if (c != '+' && c != '-') return false;
    ++position_;
    return c == '-';
  }

  void readMantissa() {
    bool afterPoint = false;
    for (char c = peek(); isDecimalDigit(c) || (c == '.' && !afterPoint);
         c = peek()) {
      ++position_;
      if (c == '.') {
        afterPoint = true;
        result_.digitsOnly = false;
      } else {
        addDigit(c, afterPoint);
      }
    }
  }

  void addDigit(char digit, bool afterPoint) {
    std::string& digits = result_.digits;
    if (digits.empty() && digit == '0') {
      if (afterPoint) --result_.pointShift;
    } else if (digits.size() < kMaxSignificantDigits) {
      digits.push_back(digit);
      if (afterPoint) --result_.pointShift;
    } else if (!afterPoint) {
      ++result_.pointShift;
    }
  }

  void readExponent() {
    const char letter = peek();
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') {
      return;
    }
    ++position_;
    result_.digitsOnly = false;
    const bool negative = readSign();
    long exponent = 0;
    for (char c = peek(); isDecimalDigit(c); c = peek()) {
      ++position_;
      if (exponent < kExponentCap) exponent = exponent * 10 + (c - '0');
    }
    result_.exponent = negative ? -exponent : exponent;
  }

  std::string_view number_;
  std::size_t position_ = 0;
  DecimalNumber result_;
};

// The double nearest to the number read; infinite when beyond the range.
double valueOf(const DecimalNumber& number) {
  if (number.digits.empty()) return 0.0;
  const std::string canonical =
      number.digits + "e" + std::to_string(number.exponent + number.pointShift);
  const double magnitude = std::strtod(canonical.c_str(), nullptr);
  if (magnitude == 0.0) return 0.0;
  return number.negative ? -magnitude : magnitude;
}

NumberReading readDecimalNumber(std::string_view number) {
  const DecimalNumber read = DecimalScanner(number).scan();
  const double value = valueOf(read);
  if (!fitsMark(markAt(number, read.end), read.digitsOnly, value)) {
    return {0, msg::kTypeMismatch};
  }
  if (std::isinf(value)) return {0, msg::kOverflow};
  return {value, {}};
}

}  // namespace

NumberReading readNumber(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isLeadingBlank(text[start])) ++start;
  const std::string_view number = text.substr(start, kMaxNumberLength);
  if (!number.empty() && number.front() == '&') {
    return readRadixNumber(number.substr(1));
  }
  return readDecimalNumber(number);
}

double parseNumber(std::string_view text, const Where& where) {
  const NumberReading reading = readNumber(text);
  if (!reading.failure.empty()) fail(reading.failure, where);
  return reading.value;
}

}  // namespace vextrel
