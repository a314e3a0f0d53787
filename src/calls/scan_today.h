// Today's date as the caller-log scan compares the logon lines' dates with
// it: read anew at each logon line the scan reads, from the clock or from a
// source that tests set, and held in the form of a logon line's date.
#ifndef VEXTREL_CALLS_SCAN_TODAY_H_
#define VEXTREL_CALLS_SCAN_TODAY_H_

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "logscan/logon_fields.h"
#include "platform/clock.h"
#include "text/text.h"

namespace vextrel {

// Today's date as "MM-DD-YYYY", asked for at each logon line that is read;
// the text stays valid until the next call. scanCallerLog reads the clock
// itself instead.
using TodaySource = std::function<std::string_view()>;

// The month, day and year digits of a logon line's date bytes, those from
// its month to its year (fewer when the line ends first).
struct DateDigits {
  std::string_view month;
  std::string_view day;
  std::string_view year;
};

// The digits of `dateBytes`, the bytes of a logon line from its month to
// its year: each empty or shorter where the bytes end first.
DateDigits digitsOf(std::string_view dateBytes);

// True when month + "-" + day + "-" + year of `digits` is `expected`,
// compared piece by piece.
bool datesEqual(const DateDigits& digits, std::string_view expected);

// Today's date in the form of a logon line's date, "MM-DD-YY" of todayText
// "MM-DD-YYYY", which the logon lines' dates are compared with.
class TodayAsLogDate {
 public:
  // Takes `today`, todayText, unless it is the text taken last. Not
  // inline: the date seldom changes, and the scan's loop stays small.
  __attribute__((noinline)) void take(std::string_view today);

  // True when `dateBytes`, the bytes of a logon line from its month to its
  // year, are month + "-" + day + "-" + year of the date taken: datesEqual
  // of their digits, a whole date compared as one word. Inline: asked at
  // each logon line.
  bool holds(std::string_view dateBytes) const {
    static_assert(kDateLength == sizeof(std::uint64_t));
    if (dateBytes.size() != kDateLength) {
      return datesEqual(digitsOf(dateBytes), text_);
    }
    // The month, day and year bytes; those between them are not compared.
    constexpr std::array<unsigned char, kDateLength> kDigitBytes = {
        0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0xFF};
    std::uint64_t digits;
    std::memcpy(&digits, kDigitBytes.data(), sizeof digits);
    return whole_ && ((wordAt(dateBytes.data()) ^ word_) & digits) == 0;
  }

 private:
  // The eight bytes at `at`.
  static std::uint64_t wordAt(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }

  bool taken_ = false;
  Text today_;
  Text text_;
  // text_ is a whole date, "MM-DD-YY", and word_ its bytes.
  bool whole_ = false;
  std::uint64_t word_ = 0;
};

// Today's date for the scan, read anew at each logon line it reads: from
// the clock, which the scan holds itself, or from a TodaySource.
class ScanToday {
 public:
  // Today's date by the clock.
  ScanToday() = default;
  // Today's date as `source` gives it.
  explicit ScanToday(const TodaySource& source) : source_(&source) {}

  // Today's date now. Inline: asked at each logon line, where the clock's
  // second is all that is compared while it stays the same.
  const TodayAsLogDate& now() {
    if (source_ != nullptr || clock_.dateChanged()) readAnew();
    return date_;
  }

 private:
  // Takes the date from the source, or the clock's new one.
  __attribute__((noinline)) void readAnew();

  const TodaySource* source_ = nullptr;
  DayClock clock_;
  TodayAsLogDate date_;
};

}  // namespace vextrel

#endif  // VEXTREL_CALLS_SCAN_TODAY_H_
