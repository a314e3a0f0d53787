/*
 * Splits and compares dates as text, and keeps today's date in a short form. readAnew gets the
 * date from the source or, without one, from the clock; take then rebuilds the derived fields only
 * if the text has changed.
 */
#include "calls/scan_today.h"

#include "text/today.h"

namespace vextrel {

namespace {

// The length of todayText: "MM-DD-YYYY".
constexpr std::size_t kTodayTextLength = 10;

// a == b for the short texts of dates, those of todayText compared with a
// fixed size, which needs no call.
bool sameDateText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() == kTodayTextLength) {
    return std::memcmp(a.data(), b.data(), kTodayTextLength) == 0;
  }
  return a == b;
}

}  // namespace

DateDigits digitsOf(std::string_view dateBytes) {
  const auto at = [dateBytes](long offset) {
    const std::size_t from = static_cast<std::size_t>(offset - kMonthOffset);
    // substr throws when it starts past the end, so a piece missing from a short text becomes an
    // empty view.
    return from < dateBytes.size() ? dateBytes.substr(from, 2)
                                   : std::string_view();
  };
  return {at(kMonthOffset), at(kDayOffset), at(kYearOffset)};
}

// Strips each piece off expected in turn, so no text is joined: "03", "-", "07", "-", "24" use up
// "03-07-24". Bytes left over mean unequal.
bool datesEqual(const DateDigits& digits, std::string_view expected) {
  for (const std::string_view piece :
       {digits.month, std::string_view("-"), digits.day, std::string_view("-"),
        digits.year}) {
    if (!expected.starts_with(piece)) return false;
    expected.remove_prefix(piece.size());
  }
  return expected.empty();
}

void TodayAsLogDate::take(std::string_view today) {
  if (taken_ && sameDateText(today, today_)) return;
  taken_ = true;
  today_.assign(today);
  // "03-07-2024" gives "03-07-" and "24", joined as "03-07-24".
  text_ = joinText(leftText(today, 6), rightText(today, 2));
  // The length is tested first, as the indexing relies on it.
  whole_ = text_.size() == kDateLength && text_[2] == '-' && text_[5] == '-';
  word_ = whole_ ? wordAt(text_.data()) : 0;
}

void ScanToday::readAnew() {
  if (source_ != nullptr) {
    date_.take((*source_)());
  } else {
    date_.take(dateText(clock_.date()));
  }
}

}  // namespace vextrel
