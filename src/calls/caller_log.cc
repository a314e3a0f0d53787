#include "calls/caller_log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "logscan/logon_fields.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/mutex.h"
#include "platform/processors.h"
#include "platform/thread_annotations.h"
#include "text/line_rules.h"
#include "text/number_parse.h"

namespace vextrel {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};

constexpr double kMinutesPerDay = 1440;

// The number of kinds of line.
constexpr std::size_t kLineKindCount =
    static_cast<std::size_t>(LineKind::kIgnored) + 1;

// The time of the last logoff line read for the current call, which sets
// the call's logoff time and minutes only when the call is done with (a
// later logoff line of the same call replaces both).
struct PendingLogoff {
  std::array<char, kTimeLength> time;
  std::size_t size = 0;
  bool pending = false;
};

// The bytes of a logon line from its month to its year: kDateLength, fewer
// when the line ends first.
struct DateBytes {
  std::array<char, kDateLength> bytes;
  std::size_t size = 0;

  std::string_view text() const { return {bytes.data(), size}; }
  void assign(std::string_view date) {
    if (date.size() == kDateLength) {
      std::memcpy(bytes.data(), date.data(), kDateLength);
    } else {
      std::copy(date.begin(), date.end(), bytes.begin());
    }
    size = date.size();
  }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The `length` bytes of `line` from position `start` (at least 1) on, fewer
// when the line ends first: midText without making a text.
std::string_view fieldAt(std::string_view line, long start, long length) {
  const std::size_t offset = static_cast<std::size_t>(start - 1);
  if (offset >= line.size()) return {};
  return line.substr(offset, static_cast<std::size_t>(length));
}

// What the scan carries from line to line.
struct Scan {
  CallTable& table;
  LogDate& logDate;
  ScanToday& today;
  float lastLogonMinute = 0;
  // The bytes from the month to the year of the last logon line; the log
  // date is made of them at the end.
  bool anyLogon = false;
  DateBytes lastDate = {};
  // The last month, 1 to 12, that a logon line's month digits named; 0
  // while none did.
  unsigned lastMonth = 0;
  PendingLogoff logoff = {};
  // The activity lines read for the current call since it was last settled,
  // by kind.
  std::array<std::uint64_t, kLineKindCount> activity = {};
};

// The log date of the last logon line the scan read.
void keepLogDate(const Scan& scan) {
  if (!scan.anyLogon) return;
  const DateDigits digits = digitsOf(scan.lastDate.text());
  scan.logDate.monthDigits = digits.month;
  if (scan.lastMonth != 0) {
    scan.logDate.monthName = kMonthNames[scan.lastMonth - 1];
  }
  scan.logDate.dayDigits = digits.day;
  scan.logDate.yearDigits = digits.year;
}

// Keeps the month that the first two bytes of `dateBytes` name, "01" to
// "12", if they name one: without a branch, as the log's months follow no
// order a CPU could guess.
void keepMonth(std::string_view dateBytes, Scan& scan) {
  if (dateBytes.size() < 2) return;
  const unsigned tens = static_cast<unsigned>(dateBytes[0] - '0');
  const unsigned ones = static_cast<unsigned>(dateBytes[1] - '0');
  const unsigned month = tens * 10 + ones;
  const bool named = (tens < 10) & (ones < 10) & (month - 1 < 12);
  scan.lastMonth = named ? month : scan.lastMonth;
}

// keepDateOfLogon of a date cut short by the end of its line. Not inline:
// a sound log has none.
__attribute__((noinline)) bool keepCutDateOfLogon(std::string_view dateBytes,
                                                  Scan& scan) {
  const TodayAsLogDate& today = scan.today.now();
  scan.anyLogon = true;
  scan.lastDate.assign(dateBytes);
  keepMonth(dateBytes, scan);
  return today.holds(dateBytes);
}

// Keeps the date of a logon line, `dateBytes` (as fieldAt gives them), and
// tells whether it is today, read in the century of today. Inline into the
// scan's loop.
inline __attribute__((always_inline)) bool keepDateOfLogon(
    std::string_view dateBytes, Scan& scan) {
  if (dateBytes.size() != kDateLength) {
    return keepCutDateOfLogon(dateBytes, scan);
  }
  const TodayAsLogDate& today = scan.today.now();
  scan.anyLogon = true;
  scan.lastDate.assign(dateBytes);
  keepMonth(dateBytes, scan);
  return today.holds(dateBytes);
}

// Counts an activity line of `kind` for the current call. A count kept
// apart and added at once, with no branch on the kind, spares the scan's
// loop both a branch that the log's lines decide and the wait of each
// addition to a counter of the call for the one before. Inline into the
// scan's loop, where most lines read are activity lines.
inline __attribute__((always_inline)) void countActivity(LineKind kind,
                                                         Scan& scan) {
  ++scan.activity[static_cast<std::size_t>(kind)];
}

// Adds the activity counted for the current call to it.
void settleActivity(Scan& scan) {
  const auto counted = [&scan](LineKind kind) {
    return scan.activity[static_cast<std::size_t>(kind)];
  };
  CallRecord& call = scan.table.currentCall();
  call.downloads = addedToCount(call.downloads, counted(LineKind::kDownload));
  call.uploads = addedToCount(call.uploads, counted(LineKind::kUpload));
  call.messages = addedToCount(call.messages, counted(LineKind::kMessage));
  if (counted(LineKind::kNewUser) > 0) call.newUserFlag = "N";
  call.newUsers = addedToCount(call.newUsers, counted(LineKind::kNewUser));
  if (counted(LineKind::kCarrierLoss) > 0) call.dropFlag = "D";
  call.carrierDrops =
      addedToCount(call.carrierDrops, counted(LineKind::kCarrierLoss));
  call.badPasswords =
      addedToCount(call.badPasswords, counted(LineKind::kBadPassword));
  scan.activity.fill(0);
}

// Sets the logoff time and minutes of the current call from the last
// logoff line read for it, if any.
void settleLogoff(Scan& scan) {
  if (!scan.logoff.pending) return;
  scan.logoff.pending = false;
  CallRecord& call = scan.table.currentCall();
  call.logoffTime.assign(scan.logoff.time.data(), scan.logoff.size);
  const double logoffMinute = minuteOfDay(call.logoffTime);
  double minutes = logoffMinute - scan.lastLogonMinute;
  // The call ran past midnight.
  if (minutes < 0) {
    minutes = (kMinutesPerDay - scan.lastLogonMinute) + logoffMinute;
  }
  call.minutesOnline = static_cast<float>(minutes);
}

// Opens today's call of the logon line `line`, whose keyword stands at
// `keyword`.
void openCall(std::string_view line, long keyword, Scan& scan) {
  settleLogoff(scan);
  settleActivity(scan);
  // The name ends one character before the keyword; a keyword at the very
  // start leaves no name.
  const long nameLength = keyword >= 2 ? keyword - 2 : 0;
  const CallRecord& call = scan.table.appendCall(
      line.substr(0, static_cast<std::size_t>(nameLength)),
      fieldAt(line, keyword + kLogonTimeOffset, kTimeLength));
  scan.lastLogonMinute = minuteOfDay(call.logonTime);
}

// Keeps `time`, the time of a logoff line (as fieldAt gives it), for the
// current call.
void keepLogoffTime(std::string_view time, Scan& scan) {
  // A whole time is copied with a size known here, which needs no call.
  if (time.size() == kTimeLength) {
    std::memcpy(scan.logoff.time.data(), time.data(), kTimeLength);
  } else {
    std::copy(time.begin(), time.end(), scan.logoff.time.begin());
  }
  scan.logoff.size = time.size();
  scan.logoff.pending = true;
}

void handleLine(std::string_view line, const LineClass& lineClass, Scan& scan) {
  const long keyword = lineClass.keywordPosition;
  if (lineClass.kind == LineKind::kLogon) {
    if (keepDateOfLogon(fieldAt(line, keyword + kMonthOffset, kDateLength),
                        scan)) {
      openCall(line, keyword, scan);
    }
  } else if (lineClass.kind == LineKind::kLogoff) {
    keepLogoffTime(fieldAt(line, keyword + kLogoffTimeOffset, kTimeLength),
                   scan);
  } else {
    countActivity(lineClass.kind, scan);
  }
}

// The places of plain lines the scan takes at a time: few enough that
// most such runs of places hold no call of today, a few hundred bytes of
// what it notes of them, on the stack.
constexpr std::size_t kPlacesAtOnce = 128;

// fieldAt of the bytes from the keyword of the line of `places` whose place
// has `value`, `start` bytes after the keyword's first. Not inline: a sound
// log's logon and logoff lines hold their fields whole.
__attribute__((noinline)) std::string_view cutFieldOf(
    const CallerLogReader::PlainPlaces& places, std::uint32_t value, long start,
    long length) {
  return fieldAt(places.line(value).fromKeyword(), 1 + start, length);
}

// fieldAt of the bytes from the keyword of the line of `places` whose place
// has `value`, `Start` bytes after the keyword's first: read in place when
// the line holds them, without looking for the line's end.
template <long Start, long Length>
std::string_view fieldOf(const CallerLogReader::PlainPlaces& places,
                         std::uint32_t value) {
  if (const char* bytes = places.line(value).firstBytes(Start + Length)) {
    return {bytes + Start, Length};
  }
  return cutFieldOf(places, value, Start, Length);
}

// The month, 1 to 12, that the first two bytes of `dateBytes` name, "01"
// to "12", else 0.
unsigned monthNamed(std::string_view dateBytes) {
  if (dateBytes.size() < 2) return 0;
  const unsigned tens = static_cast<unsigned>(dateBytes[0] - '0');
  const unsigned ones = static_cast<unsigned>(dateBytes[1] - '0');
  const unsigned month = tens * 10 + ones;
  return ((tens < 10) & (ones < 10) & (month - 1 < 12)) ? month : 0;
}

// Reads the plain lines of `places`, from the one of place `first` on, up
// to kPlacesAtOnce places, exactly as handleLine would one by one, into
// `scan`; gives how many places it read. Branches that the log's lines
// would decide, whether a place is that of a logon line and which kind of
// line it is, are kept out of the loops: each line's kind is counted and
// the logon lines found first, then the dates of the logon lines are
// compared with today's, the clock read anew for each, and only where one
// is dated today are the lines counted again, up to each call of today,
// which opens in its place. No other line depends on a logon line's date,
// so comparing the dates first is comparing them in their place. Inline
// into the scan's loop.
inline __attribute__((always_inline)) std::size_t readPlacesAtOnce(
    const CallerLogReader::PlainPlaces& places, std::size_t first, Scan& scan) {
  const auto dateOf = [&](std::size_t index) {
    return fieldOf<kMonthOffset, kDateLength>(places,
                                              places.value(first + index));
  };
  const auto keepLogoff = [&](std::size_t index) {
    keepLogoffTime(fieldOf<kLogoffTimeOffset, kTimeLength>(
                       places, places.value(first + index)),
                   scan);
  };
  // Counted as if no call of today opened among the places.
  const std::array<std::uint64_t, kLineKindCount> activityBefore =
      scan.activity;
  // Where the logon lines stand among the places, and how many places
  // there are.
  // Not bytes, which the compiler takes to alias everything else.
  std::array<std::uint16_t, kPlacesAtOnce> logons;
  std::size_t logonCount = 0;
  std::size_t count = 0;
  // Four places a round: the check of the count is most of the rest.
#pragma GCC unroll 4
  for (; count < kPlacesAtOnce; ++count) {
    const std::uint32_t value = places.value(first + count);
    if (!places.isOfTheLines(value)) break;
    const LineKind kind = kindOfValue(value);
    ++scan.activity[static_cast<std::size_t>(kind)];
    logons[logonCount] = static_cast<std::uint16_t>(count);
    logonCount += kind == LineKind::kLogon ? 1 : 0;
  }
  // Where the logon lines dated today stand; after them stands `count`.
  std::array<std::uint16_t, kPlacesAtOnce + 1> opened;
  std::size_t openedCount = 0;
  for (std::size_t logon = 0; logon < logonCount; ++logon) {
    opened[openedCount] = logons[logon];
    openedCount += scan.today.now().holds(dateOf(logons[logon])) ? 1 : 0;
  }
  if (logonCount > 0) {
    // The date of the last logon line, and the last month named.
    scan.anyLogon = true;
    scan.lastDate.assign(dateOf(logons[logonCount - 1]));
    for (std::size_t logon = logonCount; logon-- > 0;) {
      const unsigned month = monthNamed(dateOf(logons[logon]));
      if (month != 0) {
        scan.lastMonth = month;
        break;
      }
    }
  }
  if (openedCount == 0) {
    // The last logoff line, which alone sets the logoff time kept: sought
    // back from the last place, a few places before it as a rule.
    for (std::size_t index = count; index-- > 0;) {
      if (kindOfValue(places.value(first + index)) == LineKind::kLogoff) {
        keepLogoff(index);
        break;
      }
    }
    return count;
  }
  scan.activity = activityBefore;
  opened[openedCount] = static_cast<std::uint16_t>(count);
  std::size_t index = 0;
  for (std::size_t call = 0; call <= openedCount; ++call) {
    const std::size_t opening = opened[call];
    // The last logoff line before the opening, which alone sets the
    // logoff time kept.
    std::size_t logoff = opening;
    for (; index < opening; ++index) {
      const LineKind kind = kindOfValue(places.value(first + index));
      ++scan.activity[static_cast<std::size_t>(kind)];
      logoff = kind == LineKind::kLogoff ? index : logoff;
    }
    if (logoff != opening) keepLogoff(logoff);
    if (call < openedCount) {
      const LogLine whole = places.line(places.value(first + opening)).whole();
      openCall(whole.text, whole.lineClass.keywordPosition, scan);
      index = opening + 1;
    }
  }
  return count;
}

// Reads the plain lines of `places` into `scan`, kPlacesAtOnce at a time.
void scanPlainPlaces(const CallerLogReader::PlainPlaces& places, Scan& scan) {
  std::size_t first = 0;
  for (;;) {
    const std::size_t read = readPlacesAtOnce(places, first, scan);
    if (read < kPlacesAtOnce) return;
    first += read;
  }
}

// parseNumber of the hours or minutes of a time, two digits read at once.
double timeNumber(std::string_view digits) {
  if (digits.size() == 2 && isDigit(digits[0]) && isDigit(digits[1])) {
    return (digits[0] - '0') * 10 + (digits[1] - '0');
  }
  return parseNumber(digits);
}

// The bytes of a source as they pass to the scan, looked at until a CR
// shows that the log has the line ends it should: one search of the first
// buffer of a sound log. Read at offsets, by threads at once, it keeps where
// the first reads that held a CR and an LF began and where the reading
// ended, so that it sees what reading front to back sees: the reads before
// the first one that gave 0 bytes, up to and with the first that held a
// Ctrl-Z, and none of those that threads made past it.
class LineEndWatch : public ByteSource, public PositionalSource {
 public:
  explicit LineEndWatch(ByteSource& source)
      : source_(source), positional_(source.positional()) {}

  std::size_t readSome(char* buffer, std::size_t size) override {
    const std::size_t got = source_.readSome(buffer, size);
    look(position_, {buffer, got});
    position_ += got;
    return got;
  }

  PositionalSource* positional() override {
    return positional_ != nullptr ? this : nullptr;
  }

  std::size_t readAt(std::uint64_t offset, char* buffer,
                     std::size_t size) override {
    const std::size_t got = positional_->readAt(offset, buffer, size);
    look(offset, {buffer, got});
    return got;
  }

  LogLineEnds seen() EXCLUDES(mutex_) {
    const MutexLock lock(mutex_);
    return {
        firstReturnRead_ < end_,
        firstLineFeedRead_ < end_ && firstLineFeedRead_ <= firstReturnRead_};
  }

 private:
  static constexpr std::uint64_t kNowhere = UINT64_MAX;

  // Notes what the read of `bytes` at `offset` holds, unless a read before
  // it held a CR already or the reading ended before it.
  void look(std::uint64_t offset, std::string_view bytes) EXCLUDES(mutex_) {
    {
      const MutexLock lock(mutex_);
      if (firstReturnRead_ < offset || end_ <= offset) return;
    }
    const bool carriageReturn = bytes.find('\r') != std::string_view::npos;
    const bool lineFeed = bytes.find('\n') != std::string_view::npos;
    // Where a read that holds a CR ends the reading cannot change what the
    // watch sees: that read is seen either way, and no later one counts.
    const std::size_t mark =
        carriageReturn ? std::string_view::npos : bytes.find(kEndOfFileMark);
    const MutexLock lock(mutex_);
    if (carriageReturn) firstReturnRead_ = std::min(firstReturnRead_, offset);
    if (lineFeed) firstLineFeedRead_ = std::min(firstLineFeedRead_, offset);
    if (bytes.empty()) end_ = std::min(end_, offset);
    if (mark != std::string_view::npos) {
      end_ = std::min(end_, offset + bytes.size());
    }
  }

  ByteSource& source_;
  PositionalSource* const positional_;
  std::uint64_t position_ = 0;  // where readSome reads next
  Mutex mutex_;
  std::uint64_t firstReturnRead_ GUARDED_BY(mutex_) = kNowhere;
  std::uint64_t firstLineFeedRead_ GUARDED_BY(mutex_) = kNowhere;
  // Where the first read that gave 0 bytes began, or where the first that
  // held a Ctrl-Z ended.
  std::uint64_t end_ GUARDED_BY(mutex_) = kNowhere;
};

// scanCallerLines with today's date from `today`.
void scanLines(ByteSource& source, ScanToday& today, CallTable& table,
               LogDate& logDate, const LogReading& reading) {
  CallerLogReader log(source, reading.bufferSize, reading.reading);
  const int readingThreads = log.readingThreads();
  if (reading.besideReadingAhead && readingThreads > 0 &&
      processorCount() > readingThreads + 1) {
    reading.besideReadingAhead();
  }
  Scan scan{table, logDate, today};
  bool passing = true;
  while (!log.endOfFile()) {
    // Before today's first logon line only logon lines matter: the others
    // would change slot 0 alone, which is never listed or totalled. The
    // logon lines passed over carry the date of the logon line before
    // them, which the scan holds already, so they change nothing either:
    // passing over them is reading them at once, before the clock moves on.
    // From today's first call on every line is read.
    if (passing) {
      if (table.callCount() == 0) {
        if (log.passLinesBeforeNewDate()) continue;
      } else {
        log.endPassing();
        passing = false;
      }
    }
    if (!passing && log.readPlainPlaces(
                        [&scan](const CallerLogReader::PlainPlaces& places) {
                          scanPlainPlaces(places, scan);
                        })) {
      continue;
    }
    const LogLine line = log.readLine();
    handleLine(line.text, line.lineClass, scan);
  }
  settleLogoff(scan);
  settleActivity(scan);
  keepLogDate(scan);
}

}  // namespace

float minuteOfDay(std::string_view time) {
  const std::size_t width = std::min<std::size_t>(time.size(), 2);
  const double hours = timeNumber(time.substr(0, width));
  const double minutes = timeNumber(time.substr(time.size() - width));
  return static_cast<float>(hours * 60 + minutes);
}

LogLineEnds scanCallerLog(std::string_view logFileDir, CallTable& table,
                          LogDate& logDate,
                          const std::function<void()>& besideReadingAhead) {
  ReadOnlyFile file(joinText(logFileDir, "CALLERS.LOG"));
  LineEndWatch watched(file);
  ScanToday clock;
  scanLines(
      watched, clock, table, logDate,
      {CallerLogReader::kDefaultBufferSize,
       CallerLogReader::readingFor(file.sizeWhenOpened()), besideReadingAhead});
  return watched.seen();
}

void scanCallerLines(ByteSource& source, const TodaySource& today,
                     CallTable& table, LogDate& logDate,
                     const LogReading& reading) {
  ScanToday asked(today);
  scanLines(source, asked, table, logDate, reading);
}

}  // namespace vextrel
