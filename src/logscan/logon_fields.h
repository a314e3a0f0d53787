// Where the fields of a logon or logoff line stand: distances from the
// 1-based position of the line's keyword, the keyword's first byte at 0.
#ifndef VEXTREL_LOGSCAN_LOGON_FIELDS_H_
#define VEXTREL_LOGSCAN_LOGON_FIELDS_H_

namespace vextrel {

inline constexpr long kMonthOffset = 13;
inline constexpr long kDayOffset = 16;
inline constexpr long kYearOffset = 19;
inline constexpr long kLogonTimeOffset = 22;
inline constexpr long kLogoffTimeOffset = 23;
inline constexpr long kTimeLength = 5;
// The bytes from the month to the year: "MM-DD-YY".
inline constexpr long kDateLength = kYearOffset + 2 - kMonthOffset;

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_LOGON_FIELDS_H_
