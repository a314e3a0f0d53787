// The one pass over the board's caller log: a call for each logon line dated
// today, every later activity line added to the newest of them, and the date
// of the last logon line kept.
#ifndef VEXTREL_CALLS_CALLER_LOG_H_
#define VEXTREL_CALLS_CALLER_LOG_H_

#include <cstddef>
#include <functional>
#include <string_view>

#include "base/byte_stream.h"
#include "calls/call_table.h"
#include "calls/log_date.h"
#include "calls/scan_today.h"
#include "logscan/caller_log_reader.h"
#include "text/text.h"

namespace vextrel {

// Hours x 60 + minutes of a time text "HH:MM"; the middle is not examined.
float minuteOfDay(std::string_view time);

// What a scan saw of the log's line ends: a log with LF bytes and no CR
// reads as one single line, a mistake worth telling the operator of.
struct LogLineEnds {
  bool carriageReturnSeen = false;
  bool lineFeedSeen = false;
};

// Scans `logFileDir` + "CALLERS.LOG" into `table` and `logDate`; gives
// what it saw of the log's line ends. `besideReadingAhead` is called as
// LogReading says.
LogLineEnds scanCallerLog(std::string_view logFileDir, CallTable& table,
                          LogDate& logDate,
                          const std::function<void()>& besideReadingAhead = {});

// How a scan reads the log.
struct LogReading {
  std::size_t bufferSize = CallerLogReader::kDefaultBufferSize;
  CallerLogReader::Reading reading = CallerLogReader::Reading::kAhead;
  // Called before the scan reads its first line when threads read the log
  // ahead and the host has processors that neither they nor the scan use,
  // to start other work on them.
  std::function<void()> besideReadingAhead;
};

// Scans the lines of `log` with `today` as the date of today, as
// scanCallerLog scans with the clock's: for tests, which set the date. Before
// today's first call it passes over the lines that could change nothing
// shown: those that are not logon lines, and logon lines of the date of
// the logon line before them.
void scanCallerLines(ByteSource& log, const TodaySource& today,
                     CallTable& table, LogDate& logDate,
                     const LogReading& reading = {});

}  // namespace vextrel

#endif  // VEXTREL_CALLS_CALLER_LOG_H_
