#include "calls/caller_log.h"

#include <algorithm>
#include <array>
#include <utility>

#include "logscan/logon_fields.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "text/number_parse.h"
#include "text/today.h"

namespace vextrel {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};

constexpr double kMinutesPerDay = 1440;

// What the scan carries from line to line.
struct Scan {
  CallTable& table;
  LogDate& logDate;
  const TodaySource& today;
  float lastLogonMinute = 0;
  // The last date today() gave, and the same date in the form of a log
  // date: "MM-DD-YY" of "MM-DD-YYYY".
  Text lastToday = {};
  Text todayAsLogDate = {};
  // The bytes from the month to the year of the last logon line, and
  // whether it was dated today.
  Text lastDateBytes = {};
  bool lastDatedToday = false;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The `length` bytes of `line` from position `start` (at least 1) on, fewer
// when the line ends first: midText without making a text.
std::string_view fieldAt(std::string_view line, long start, long length) {
  const std::size_t offset = static_cast<std::size_t>(start - 1);
  if (offset >= line.size()) return {};
  return line.substr(offset, static_cast<std::size_t>(length));
}

// The name of the month whose digits are "01" to "12", else empty.
std::string_view monthNameOf(std::string_view digits) {
  if (digits.size() != 2 || !isDigit(digits[0]) || !isDigit(digits[1])) {
    return {};
  }
  const int month = (digits[0] - '0') * 10 + (digits[1] - '0');
  if (month < 1 || month > 12) return {};
  return kMonthNames[static_cast<std::size_t>(month - 1)];
}

// Keeps the date of the logon line whose keyword stands at `keyword`;
// a month that names no month keeps the earlier month name.
void keepLogDate(std::string_view line, long keyword, LogDate& logDate) {
  logDate.monthDigits = fieldAt(line, keyword + kMonthOffset, 2);
  const std::string_view monthName = monthNameOf(logDate.monthDigits);
  if (!monthName.empty()) logDate.monthName = monthName;
  logDate.dayDigits = fieldAt(line, keyword + kDayOffset, 2);
  logDate.yearDigits = fieldAt(line, keyword + kYearOffset, 2);
}

// True when monthDigits + "-" + dayDigits + "-" + yearDigits of `logDate`
// is `expected`, compared piece by piece.
bool datesEqual(const LogDate& logDate, std::string_view expected) {
  for (const std::string_view piece :
       {std::string_view(logDate.monthDigits), std::string_view("-"),
        std::string_view(logDate.dayDigits), std::string_view("-"),
        std::string_view(logDate.yearDigits)}) {
    if (!expected.starts_with(piece)) return false;
    expected.remove_prefix(piece.size());
  }
  return expected.empty();
}

// Keeps the date of the logon line whose keyword stands at `keyword` and
// tells whether it is today, read in the century of today.
bool keepDateOfLogon(std::string_view line, long keyword, Scan& scan) {
  Text today = scan.today();
  const bool sameToday = today == scan.lastToday;
  if (!sameToday) {
    scan.todayAsLogDate = joinText(leftText(today, 6), rightText(today, 2));
    scan.lastToday = std::move(today);
  }
  // Most logon lines carry the date of the one before, which the log date
  // holds already.
  const std::string_view dateBytes =
      fieldAt(line, keyword + kMonthOffset, kDateLength);
  if (sameToday && dateBytes.size() == kDateLength &&
      dateBytes == scan.lastDateBytes) {
    return scan.lastDatedToday;
  }
  keepLogDate(line, keyword, scan.logDate);
  scan.lastDateBytes = dateBytes;
  scan.lastDatedToday = datesEqual(scan.logDate, scan.todayAsLogDate);
  return scan.lastDatedToday;
}

void handleLogon(std::string_view line, long keyword, Scan& scan) {
  if (!keepDateOfLogon(line, keyword, scan)) return;
  // The name ends one character before the keyword; a keyword at the very
  // start leaves no name.
  const long nameLength = keyword >= 2 ? keyword - 2 : 0;
  const CallRecord& call = scan.table.appendCall(
      line.substr(0, static_cast<std::size_t>(nameLength)),
      fieldAt(line, keyword + kLogonTimeOffset, kTimeLength));
  scan.lastLogonMinute = minuteOfDay(call.logonTime);
}

void handleLogoff(std::string_view line, long keyword, Scan& scan) {
  CallRecord& call = scan.table.currentCall();
  call.logoffTime.assign(
      fieldAt(line, keyword + kLogoffTimeOffset, kTimeLength));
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

void handleLine(std::string_view line, const LineClass& lineClass, Scan& scan) {
  if (lineClass.kind == LineKind::kLogon) {
    handleLogon(line, lineClass.keywordPosition, scan);
  } else if (lineClass.kind == LineKind::kLogoff) {
    handleLogoff(line, lineClass.keywordPosition, scan);
  } else {
    addActivity(lineClass.kind, scan.table.currentCall());
  }
}

// parseNumber of the hours or minutes of a time, two digits read at once.
double timeNumber(std::string_view digits) {
  if (digits.size() == 2 && isDigit(digits[0]) && isDigit(digits[1])) {
    return (digits[0] - '0') * 10 + (digits[1] - '0');
  }
  return parseNumber(digits);
}

// todayText of a clock read again only when its second has moved on, the
// text made again only when the date has.
TodaySource clockToday() {
  return [clock = DayClock(), date = CalendarDate(), text = Text()]() mutable {
    const CalendarDate now = clock.today();
    if (text.empty() || now != date) {
      date = now;
      text = dateText(now);
    }
    return text;
  };
}

}  // namespace

float minuteOfDay(std::string_view time) {
  const std::size_t width = std::min<std::size_t>(time.size(), 2);
  const double hours = timeNumber(time.substr(0, width));
  const double minutes = timeNumber(time.substr(time.size() - width));
  return static_cast<float>(hours * 60 + minutes);
}

void scanCallerLog(std::string_view logFileDir, CallTable& table,
                   LogDate& logDate) {
  ReadOnlyFile file(joinText(logFileDir, "CALLERS.LOG"));
  scanCallerLines(file, clockToday(), table, logDate,
                  {CallerLogReader::kDefaultBufferSize,
                   CallerLogReader::readingFor(file.sizeWhenOpened())});
}

void scanCallerLines(ByteSource& source, const TodaySource& today,
                     CallTable& table, LogDate& logDate,
                     const LogReading& reading) {
  CallerLogReader log(source, reading.bufferSize, reading.reading);
  Scan scan{table, logDate, today};
  while (!log.endOfFile()) {
    // Before today's first logon line only logon lines matter: the others
    // would change slot 0 alone, which is never listed or totalled. The
    // logon lines passed over carry the date of the logon line before
    // them, which the scan holds already, so they change nothing either:
    // passing over them is reading them at once, before the clock moves on.
    if (table.callCount() == 0 && log.passLinesBeforeNewDate()) continue;
    const LogLine line = log.readLine();
    handleLine(line.text, line.lineClass, scan);
  }
}

}  // namespace vextrel
