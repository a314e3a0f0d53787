#include "calls/caller_log.h"

#include <array>
#include <ctime>
#include <utility>

#include "calls/line_kind.h"
#include "platform/files.h"
#include "text/number_parse.h"
#include "text/today.h"

namespace vextrel {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12>
    kMonthNames = {{
        {"01", "Jan"},
        {"02", "Feb"},
        {"03", "Mar"},
        {"04", "Apr"},
        {"05", "May"},
        {"06", "Jun"},
        {"07", "Jul"},
        {"08", "Aug"},
        {"09", "Sep"},
        {"10", "Oct"},
        {"11", "Nov"},
        {"12", "Dec"},
    }};

// Distances from the keyword of a logon or logoff line to its fields.
constexpr long kMonthOffset = 13;
constexpr long kDayOffset = 16;
constexpr long kYearOffset = 19;
constexpr long kLogonTimeOffset = 22;
constexpr long kLogoffTimeOffset = 23;
constexpr long kTimeLength = 5;
constexpr double kMinutesPerDay = 1440;

// What the scan carries from line to line.
struct Scan {
  CallTable& table;
  LogDate& logDate;
  const TodaySource& today;
  float lastLogonMinute = 0;
};

// Today's date in the form of a log date: "MM-DD-YY" of "MM-DD-YYYY".
Text todayAsLogDate(std::string_view today) {
  return joinText(leftText(today, 6), rightText(today, 2));
}

// Keeps the date of the logon line whose keyword stands at `keyword`;
// a month that names no month keeps the earlier month name.
void keepLogDate(std::string_view line, long keyword, LogDate& logDate) {
  logDate.monthDigits = midText(line, keyword + kMonthOffset, 2);
  for (const auto& [digits, name] : kMonthNames) {
    if (logDate.monthDigits == digits) logDate.monthName = name;
  }
  logDate.dayDigits = midText(line, keyword + kDayOffset, 2);
  logDate.yearDigits = midText(line, keyword + kYearOffset, 2);
}

// True when the kept log date, read in the century of `today`, is today.
bool isDatedToday(const LogDate& logDate, std::string_view today) {
  const Text date =
      logDate.monthDigits + "-" + logDate.dayDigits + "-" + logDate.yearDigits;
  return date == todayAsLogDate(today);
}

void handleLogon(std::string_view line, long keyword, Scan& scan) {
  keepLogDate(line, keyword, scan.logDate);
  if (!isDatedToday(scan.logDate, scan.today())) return;
  // The name ends one character before the keyword; a keyword at the very
  // start leaves no name.
  const long nameLength = keyword >= 2 ? keyword - 2 : 0;
  const CallRecord& call = scan.table.appendCall(
      leftText(line, nameLength),
      midText(line, keyword + kLogonTimeOffset, kTimeLength));
  scan.lastLogonMinute = minuteOfDay(call.logonTime);
}

void handleLogoff(std::string_view line, long keyword, Scan& scan) {
  CallRecord& call = scan.table.currentCall();
  call.logoffTime = midText(line, keyword + kLogoffTimeOffset, kTimeLength);
  const double logoffMinute = minuteOfDay(call.logoffTime);
  double minutes = logoffMinute - scan.lastLogonMinute;
  // The call ran past midnight.
  if (minutes < 0) {
    minutes = (kMinutesPerDay - scan.lastLogonMinute) + logoffMinute;
  }
  call.minutesOnline = static_cast<float>(minutes);
}

// Adds an activity line of `kind` to `call`.
void addActivity(LineKind kind, CallRecord& call) {
  switch (kind) {
    case LineKind::kDownload:
      call.downloads += 1;
      break;
    case LineKind::kUpload:
      call.uploads += 1;
      break;
    case LineKind::kMessage:
      call.messages += 1;
      break;
    case LineKind::kNewUser:
      call.newUserFlag = "N";
      call.newUsers += 1;
      break;
    case LineKind::kCarrierLoss:
      call.dropFlag = "D";
      call.carrierDrops += 1;
      break;
    case LineKind::kBadPassword:
      call.badPasswords += 1;
      break;
    case LineKind::kSeparator:
    case LineKind::kLogon:
    case LineKind::kLogoff:
    case LineKind::kIgnored:
      break;
  }
}

void handleLine(std::string_view line, Scan& scan) {
  const LineClass lineClass = classifyLine(line);
  if (lineClass.kind == LineKind::kLogon) {
    handleLogon(line, lineClass.keywordPosition, scan);
  } else if (lineClass.kind == LineKind::kLogoff) {
    handleLogoff(line, lineClass.keywordPosition, scan);
  } else {
    addActivity(lineClass.kind, scan.table.currentCall());
  }
}

// todayText, asked again only when the clock has moved on a second.
TodaySource clockToday() {
  return [second = std::time_t{-1}, text = Text()]() mutable {
    const std::time_t now = std::time(nullptr);
    if (now != second || text.empty()) {
      second = now;
      text = todayText();
    }
    return text;
  };
}

}  // namespace

float minuteOfDay(std::string_view time) {
  const double hours = parseNumber(leftText(time, 2));
  const double minutes = parseNumber(rightText(time, 2));
  return static_cast<float>(hours * 60 + minutes);
}

void scanCallerLog(std::string_view logFileDir, CallTable& table,
                   LogDate& logDate) {
  ReadOnlyFile file(joinText(logFileDir, "CALLERS.LOG"));
  LineReader log(file);
  scanCallerLines(log, clockToday(), table, logDate);
}

void scanCallerLines(LineReader& log, const TodaySource& today,
                     CallTable& table, LogDate& logDate) {
  Scan scan{table, logDate, today};
  while (!log.endOfFile()) handleLine(log.readLine(), scan);
}

}  // namespace vextrel
