/*
 * Tests the scan of a caller log against expected texts, against a plain second implementation,
 * and against itself under other buffer sizes, chunk sizes and ways of reading. Logs are put
 * together from logon, logoff and activity lines, scanned into a call table and a log date, and
 * flattened into text, so that a failing case shows as a readable difference. scanOutcome reads
 * one log in line, ahead in turns and ahead at offsets and demands one result, which the random
 * tests hold against plainScanOutcome. Other tests refuse thread starts or memory through
 * ThreadFaults while the log is read ahead. The last three go through scanCallerLog, which takes a
 * real file and the clock's date.
 */
#include "calls/caller_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "logscan/read_ahead.h"
#include "support/catch_failure.h"
#include "support/line_model.h"
#include "support/log_keywords.h"
#include "support/memory_streams.h"
#include "support/mid_text.h"
#include "support/temp_dir.h"
#include "support/thread_faults.h"
#include "support/today_text.h"
#include "text/number_parse.h"
#include "text/text.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::midText;
using testing::ThreadFaults;
using testing::todayText;

// Today has a four-digit year while log lines have two digits, so the scan matches its first six
// characters and its last two: "03-07-" and "95" against "03-07-95".
constexpr std::string_view kToday = "03-07-1995";

// The wording fixes the places the scan cuts at: "logged on at " is 13 characters long, so the
// date begins 13 after the keyword and the time 22 after it, provided the date has eight
// characters.
std::string logon(std::string_view name, std::string_view date,
                  std::string_view time) {
  return std::string(name) + " logged on at " + std::string(date) + " " +
         std::string(time);
}

// The name and date are fixed because neither matters: a logoff line goes to the newest call
// whatever name it has, and its time alone is read, 23 characters after the keyword.
std::string logoff(std::string_view time) {
  return "Moth logged off at 03-07-95 " + std::string(time);
}

// The lines joined with CR LF.
std::string logOf(const std::vector<std::string>& lines) {
  std::string log;
  for (const std::string& line : lines) log += line + "\r\n";
  return log;
}

// A call in one line: name, times, minutes, counters, flags and callsToday.
std::string describe(const CallRecord& call) {
  std::ostringstream out;
  // The brackets make blanks visible: a fresh call shows new[ ] and drop[ ], and a name such as
  // "alpha " keeps its last blank. A whole float prints without decimals, so half an hour reads
  // 30min.
  out << "[" << call.name << "] " << call.logonTime << "-" << call.logoffTime
      << " " << call.minutesOnline << "min dl" << call.downloads << " ul"
      << call.uploads << " msg" << call.messages << " new[" << call.newUserFlag
      << "]" << call.newUsers << " drop[" << call.dropFlag << "]"
      << call.carrierDrops << " bad" << call.badPasswords << " #"
      << call.callsToday;
  return out.str();
}

// Bars divide the four texts, so an empty one still shows: a date no logon line has touched gives
// "|||", and a line cut off after one digit of its month can give "0|Dec||".
std::string describe(const LogDate& date) {
  return date.monthDigits + "|" + date.monthName + "|" + date.dayDigits + "|" +
         date.yearDigits;
}

// What one scan leaves behind, returned by value so that a test can look at the table and the date
// after the log's source is gone.
struct Scanned {
  CallTable table;
  LogDate logDate;

  // Today's calls, slots 1 to callCount, each described.
  std::vector<std::string> calls() const {
    std::vector<std::string> described;
    // Slots of calls count from 1, so callCount is also the number of the last call and the bound
    // is inclusive. An empty table gives no texts.
    for (std::size_t slot = 1; slot <= table.callCount(); ++slot) {
      described.push_back(describe(table.slot(slot)));
    }
    return described;
  }
};

Scanned scanLog(const std::string& log, const TodaySource& today) {
  testing::StringSource source(log);
  Scanned scanned{CallTable(50), LogDate{}};
  // With no LogReading given, the scan uses the default buffer size and Reading::kAhead, so the
  // tests built on scanLog take the path that may use threads.
  scanCallerLines(source, today, scanned.table, scanned.logDate);
  return scanned;
}

// Scans under a date that stays the same throughout. The lambda holds a view, not a copy, so the
// text behind `today` must last until the scan returns.
Scanned scanLog(const std::string& log, std::string_view today = kToday) {
  return scanLog(log, [today] { return today; });
}

TEST(MinuteOfDay, ReadsHoursFromTheFirstTwoAndMinutesFromTheLastTwo) {
  struct Case {
    std::string_view time;
    float minute;
  };
  // Short texts are cut from both ends, and the two cuts may overlap. "14:" gives 14 hours and,
  // from "4:", 4 minutes: 14 x 60 + 4 = 844. "1" serves as both hour and minute: 60 + 1 = 61. Text
  // without digits counts as 0.
  const std::vector<Case> cases = {
      {"14:05", 845}, {"00:00", 0},   {"23:59", 1439}, {"", 0},
      {"7:30", 450},  {"14:", 844},   {"1", 61},       {" 9:05", 545},
      {"ab:cd", 0},   {"12.30", 750},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(minuteOfDay(c.time), c.minute) << "\"" << c.time << "\"";
  }
}

// The log date follows the last logon line even when that line opens no call: after a call of the
// 7th and a logon of the 6th the date reads 03|Mar|06|95, while the activity that follows still
// goes to the call of the 7th.
TEST(ScanCallerLines, FillsTodaysCallsAndKeepsTheLastLogonDate) {
  struct Case {
    const char* what;
    std::string log;
    std::vector<std::string> calls;
    // The four parts of the date as describe gives them. The month name can disagree with the
    // digits: "13|Nov|01|94" keeps the name of the logon line before, as 13 names no month.
    std::string logDate;
  };
  // A cut time still yields minutes. Logon "14:" is minute 844 and logoff "1" is minute 61; 61
  // lies before 844, so the call is taken to pass midnight: 1440 - 844 + 61 = 657. A logoff
  // without a time counts as minute 0, so a logon at 10:00 gives 1440 - 600 = 840. Of several
  // kinds in one line, one alone counts, which is why the log of LF-ended lines shows a logon and
  // nothing else.
  const std::vector<Case> cases = {
      {"empty log", "", {}, "|||"},
      {"Ctrl-Z first",
       "\x1a" + logOf({logon("Moth", "03-07-95", "10:00")}),
       {},
       "|||"},
      {"one call with every kind of activity",
       logOf({logon("Moth Rider", "03-07-95", "14:05"),
              "Downloaded file: A.ZIP", "Downloaded file: B.ZIP",
              "Uploaded file: C.ZIP", "Entered message to Sysop",
              "NEW USER added", "Loss of carrier detected",
              "Incorrect password attempt", logoff("14:35")}),
       {"[Moth Rider] 14:05-14:35 30min dl2 ul1 msg1 new[N]1 drop[D]1 bad1 #1"},
       "03|Mar|07|95"},
      {"calls of earlier days only",
       logOf({logon("Moth", "03-06-95", "10:00"), "Downloaded file: A",
              logon("Owl", "12-24-94", "11:00"), logoff("11:30")}),
       {},
       "12|Dec|24|94"},
      {"logoff past midnight and in the logon minute",
       logOf({logon("Moth", "03-07-95", "23:50"), logoff("00:10"),
              logon("Owl", "03-07-95", "12:00"), logoff("12:00")}),
       {"[Moth] 23:50-00:10 20min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1",
        "[Owl] 12:00-12:00 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
      {"the last logoff wins",
       logOf({logon("Moth", "03-07-95", "10:00"), logoff("10:20"),
              logoff("10:45")}),
       {"[Moth] 10:00-10:45 45min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
      {"activity after a logon of another date goes to today's newest call",
       logOf({logon("Moth", "03-07-95", "10:00"),
              logon("Owl", "03-06-95", "20:00"), "Downloaded file: A",
              logoff("10:30")}),
       {"[Moth] 10:00-10:30 30min dl1 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|06|95"},
      {"separator lines are skipped",
       logOf({std::string(40, '*'), logon("Moth", "03-07-95", "10:00"),
              std::string(40, '*'), logoff("10:01")}),
       {"[Moth] 10:00-10:01 1min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
      {"a log of LF-ended lines is one line: its first kind counts once",
       logon("Moth", "03-07-95", "10:00") + "\nDownloaded file: A\n" +
           logoff("10:30") + "\n",
       {"[Moth] 10:00- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
      {"keywords in another letter case are not recognised",
       logOf({logon("Moth", "03-07-95", "10:00"), "downloaded file: A",
              "Moth Logged off at 03-07-95 10:30",
              "Moth Logged on at 03-07-95 11:00"}),
       {"[Moth] 10:00- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
      {"the keyword at position 1 or 2 leaves an empty name",
       logOf({"logged on at 03-07-95 10:00", "xlogged on at 03-07-95 11:00"}),
       {"[] 10:00- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1",
        "[] 11:00- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #2"},
       "03|Mar|07|95"},
      {"the name ends one character before the keyword",
       logOf({"Moth Rider:logged on at 03-07-95 10:00"}),
       {"[Moth Rider] 10:00- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
      {"times cut short",
       logOf({logon("Moth", "03-07-95", "14:"), "logged off at 03-07-95 1"}),
       {"[Moth] 14:-1 657min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
      {"a logoff line too short for its time",
       logOf({logon("Moth", "03-07-95", "10:00"), "Moth logged off"}),
       {"[Moth] 10:00- 840min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
      {"any separator between month, day and year",
       logOf({logon("Moth", "03/07/95", "10:00"),
              logon("Owl", "03x07.95", "11:00")}),
       {"[Moth] 10:00- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1",
        "[Owl] 11:00- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
      {"digits padded with a blank never match and leave the month name",
       logOf({logon("Moth", "03-07-95", "10:00"),
              logon("Owl", " 3-07-95", "11:00")}),
       {"[Moth] 10:00- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       " 3|Mar|07|95"},
      {"a month that names no month keeps the earlier month name",
       logOf({logon("Moth", "11-07-94", "10:00"),
              logon("Owl", "13-01-94", "11:00")}),
       {},
       "13|Nov|01|94"},
      {"a logon line too short for its date",
       logOf({logon("Moth", "12-24-94", "10:00"), "Moth logged on at 0"}),
       {},
       "0|Dec||"},
      {"names differing in case or blanks count apart",
       logOf({logon("alpha", "03-07-95", "10:00"),
              logon("beta", "03-07-95", "10:01"),
              logon("alpha", "03-07-95", "10:02"),
              logon("ALPHA", "03-07-95", "10:03"),
              logon("alpha", "03-07-95", "10:04"),
              logon("alpha ", "03-07-95", "10:05")}),
       {"[alpha] 10:00- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1",
        "[beta] 10:01- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1",
        "[alpha] 10:02- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #2",
        "[ALPHA] 10:03- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1",
        "[alpha] 10:04- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #3",
        "[alpha ] 10:05- 0min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"},
       "03|Mar|07|95"},
  };
  for (const Case& c : cases) {
    const Scanned scanned = scanLog(c.log);
    EXPECT_EQ(scanned.calls(), c.calls) << c.what;
    EXPECT_EQ(describe(scanned.logDate), c.logDate) << c.what;
  }
}

// The earlier day's lines set a download, a new user, a carrier loss and a logoff, each of which
// would show in Moth's text if it leaked into the first call of today.
TEST(ScanCallerLines, ActivityBeforeTodaysFirstLogonCountsForNoCall) {
  const Scanned scanned = scanLog(
      logOf({logon("Owl", "03-06-95", "09:00"), "Downloaded file: A",
             "NEW USER added", "Loss of carrier detected", logoff("00:30"),
             logon("Moth", "03-07-95", "10:00"), logoff("10:05")}));
  // A name is stored when a call is added, and a logon of another date adds none, so Owl leaves no
  // name here.
  EXPECT_EQ(scanned.table.slot(0).name, "");
  EXPECT_EQ(
      scanned.calls(),
      std::vector<std::string>{
          "[Moth] 10:00-10:05 5min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"});
}

// Two digits of the year take part in the comparison: 03-07-1995 is cut to 03-07-95 and 03-07-2005
// to 03-07-05, so neither matches the other's log lines, while 12-31-2099 matches 12-31-99.
TEST(ScanCallerLines, ComparesTheLogDateWithTodayInTheSameCentury) {
  struct Case {
    std::string_view today;
    std::string_view logDate;
    bool datedToday;
  };
  // The last case has a day of one digit. Cut at fixed places, its day reads "7-" and its year "5
  // ", so it does not match although it means the same day.
  const std::vector<Case> cases = {
      {"03-07-1995", "03-07-95", true},  {"03-07-1995", "03-07-05", false},
      {"03-07-2005", "03-07-05", true},  {"03-07-2005", "03-07-95", false},
      {"01-05-1994", "01-05-94", true},  {"01-05-1994", "01-06-94", false},
      {"01-05-1994", "02-05-94", false}, {"12-31-2099", "12-31-99", true},
      {"03-07-1995", "03-7-95 ", false},
  };
  for (const Case& c : cases) {
    const Scanned scanned =
        scanLog(logOf({logon("Moth", c.logDate, "10:00")}), c.today);
    EXPECT_EQ(scanned.table.callCount(), c.datedToday ? 1u : 0u)
        << "today " << c.today << ", log date " << c.logDate;
  }
}

// A scan that runs over midnight must judge each logon line by the date at that moment, so the
// date may not be read once and kept for the whole scan.
TEST(ScanCallerLines, AsksForTodayAtEachLogonLine) {
  const std::vector<std::string> days = {"03-07-1995", "03-08-1995"};
  std::size_t asked = 0;
  const Scanned scanned = scanLog(
      logOf({logon("Moth", "03-07-95", "23:58"), "Downloaded file: A",
             logon("Owl", "03-08-95", "00:01")}),
      [&] {
        // The index stops at the last day, so a scan that asks too often fails the count below
        // instead of reading past the vector.
        return std::string_view(days[std::min(asked++, days.size() - 1)]);
      });
  // Three lines, two of them logons: the download between them must not ask for the date.
  EXPECT_EQ(asked, 2u);
  // Both calls stay, though they have different dates: the second logon does not drop what was
  // counted before midnight.
  EXPECT_EQ(scanned.table.callCount(), 2u);
}

TEST(ScanCallerLines, ReadsTheClockAtEachLogonLineWhileMidnightPasses) {
  // Calls dated the 7th or the 8th at random, with downloads and a logoff
  // each; the clock gives the 7th until midnight passes at the logon line
  // `midnight` of the log, the 8th from then on. Every logon line is read,
  // as the first is dated today.
  std::mt19937 random(19950308);
  constexpr std::size_t kCalls = 700;
  std::vector<std::string> lines;
  std::vector<bool> onThe8th;
  for (std::size_t call = 0; call < kCalls; ++call) {
    // Call 0 is always dated the 7th, so with every midnight at 1 or later it is a call of today
    // and the scan has an open call from its first line on.
    onThe8th.push_back(call > 0 && random() % 2 == 0);
    lines.push_back(logon("caller " + std::to_string(call),
                          onThe8th.back() ? "03-08-95" : "03-07-95", "10:00"));
    for (std::size_t n = call % 4; n > 0; --n) {
      lines.push_back("Downloaded file: A");
    }
    // The minute lies between 10 and 59, so the time always has five characters, as the scan cuts
    // it.
    lines.push_back(logoff("10:" + std::to_string(10 + call % 50)));
  }
  const std::string log = logOf(lines);
  // Midnight at lines all through the log, in runs of places the scan
  // takes at once of any length.
  std::vector<std::size_t> midnights = {1, 2, kCalls - 1, kCalls};
  for (std::size_t midnight = 3; midnight < kCalls; midnight += 11) {
    midnights.push_back(midnight);
  }
  for (const std::size_t midnight : midnights) {
    // Today's calls, each with its downloads and logoff time, the activity
    // of a call of another day added to the call before.
    struct Call {
      std::size_t number;
      std::size_t downloads;
      std::size_t logoffMinute;
    };
    std::vector<Call> todays;
    for (std::size_t call = 0; call < kCalls; ++call) {
      // A call is today's when its date is the one the clock gives at its logon. With midnight at
      // 5, call 3 counts if dated the 7th and call 6 if dated the 8th.
      if (onThe8th[call] == (call >= midnight)) todays.push_back({call, 0, 0});
      // There is always a last element here, since call 0 is added first for every midnight in the
      // list.
      todays.back().downloads += call % 4;
      todays.back().logoffMinute = 10 + call % 50;
    }
    std::vector<std::string> expected;
    for (const Call& call : todays) {
      expected.push_back("[caller " + std::to_string(call.number) + "] dl" +
                         std::to_string(call.downloads) +
                         " 10:" + std::to_string(call.logoffMinute));
    }
    // A buffer of 300 bytes holds a handful of these lines and cuts many of them across its end;
    // the calls found must be the same as with the large buffers.
    for (const std::size_t buffer : {CallerLogReader::kDefaultBufferSize,
                                     std::size_t{4096}, std::size_t{300}}) {
      std::size_t asked = 0;
      testing::StringSource source(log);
      Scanned scanned{CallTable(50), LogDate{}};
      scanCallerLines(source,
                      [&] {
                        // At the logon of call n the count becomes n + 1, so the 8th is given from
                        // call number `midnight` on, the same border as in the expected calls.
                        return std::string_view(
                            ++asked > midnight ? "03-08-1995" : "03-07-1995");
                      },
                      scanned.table, scanned.logDate,
                      {buffer, CallerLogReader::Reading::kInLine, {}});
      // One question for each logon line, those of the other date included. Judging several lines
      // by one reading of the clock would make this count smaller.
      EXPECT_EQ(asked, kCalls) << "midnight " << midnight;
      std::vector<std::string> found;
      for (std::size_t slot = 1; slot <= scanned.table.callCount(); ++slot) {
        const CallRecord& call = scanned.table.slot(slot);
        found.push_back("[" + call.name + "] dl" +
                        std::to_string(static_cast<int>(call.downloads)) + " " +
                        call.logoffTime);
      }
      ASSERT_EQ(found, expected)
          << "midnight " << midnight << ", buffer " << buffer;
    }
  }
}

// The table is made with a capacity of 50, and 300 calls must all stay: the capacity is no limit
// on the number of calls. Each caller has a name of its own, so the last call still reads #1.
TEST(ScanCallerLines, KeepsEveryCallOfABusyDayPastTheCapacity) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) {
    lines.push_back(logon("caller " + std::to_string(i), "03-07-95", "10:00"));
    lines.push_back("Downloaded file: A");
    lines.push_back(logoff("10:10"));
  }
  const Scanned scanned = scanLog(logOf(lines));
  ASSERT_EQ(scanned.table.callCount(), 300u);
  // Makes sure the log really goes past the capacity; if the capacity rose to 300 or more, the
  // test would no longer show anything about exceeding it.
  EXPECT_GT(scanned.table.callCount(),
            static_cast<std::size_t>(scanned.table.capacity()));
  EXPECT_EQ(
      describe(scanned.table.slot(300)),
      "[caller 299] 10:00-10:10 10min dl1 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1");
}

// The log date and today's calls in one text. Slot 0 is left out: what
// it holds shows nowhere, and the scan may pass over the lines before
// today's first call.
std::string describeAll(const CallTable& table, const LogDate& date) {
  std::string all = describe(date);
  for (std::size_t slot = 1; slot <= table.callCount(); ++slot) {
    all += "\n" + describe(table.slot(slot));
  }
  return all;
}

// What scanning `source` through a buffer of `bufferSize` bytes, read as
// `reading` says, leaves: the table and date, or the failure.
std::string scanOutcomeOf(ByteSource& source, std::size_t bufferSize,
                          CallerLogReader::Reading reading) {
  CallTable table(50);
  LogDate date;
  // The text stays empty when the scan succeeds, which is how the return below tells the two
  // outcomes apart.
  const std::string failure = failureOf([&] {
    scanCallerLines(source, [] { return kToday; }, table, date,
                    {bufferSize, reading, {}});
  });
  // A failed scan is compared by its message alone, so the calls found before the failure take no
  // part in the comparison.
  return failure.empty() ? describeAll(table, date) : "failure: " + failure;
}

// What scanning `log` through a buffer of `bufferSize` bytes, fed `chunk`
// bytes at a time, leaves, a byte at `failAt` failing to be read. Every
// way of reading must leave the same: in line, ahead in turns, and ahead at
// offsets.
std::string scanOutcome(
    const std::string& log, std::size_t bufferSize, std::size_t chunk,
    std::size_t failAt = testing::OffsetSource::kNoFailure) {
  using Reading = CallerLogReader::Reading;
  // Each way of reading gets a source of its own, so that none begins where another stopped. The
  // result read in line is the measure for the other two.
  testing::OffsetSource inLine(log, chunk, failAt);
  const std::string outcome =
      scanOutcomeOf(inLine, bufferSize, Reading::kInLine);
  // Read in turns: the same source without its reads at offsets.
  testing::OffsetSource inTurns(log, chunk, failAt);
  testing::FrontToBack frontToBack(inTurns);
  // EXPECT, not ASSERT: GoogleTest's fatal assertions return without a value and so cannot stand
  // in a function that returns a string.
  EXPECT_EQ(scanOutcomeOf(frontToBack, bufferSize, Reading::kAhead), outcome)
      << "ahead in turns, buffer " << bufferSize;
  testing::OffsetSource atOffsets(log, chunk, failAt);
  EXPECT_EQ(scanOutcomeOf(atOffsets, bufferSize, Reading::kAhead), outcome)
      << "ahead at offsets, buffer " << bufferSize;
  return outcome;
}

// A log that holds every line rule and every kind of line; its last call's
// logoff line ends at a Ctrl-Z, and the logon after it is never read.
std::string logOfEveryRule() {
  using namespace std::string_literals;
  // The s suffix keeps the zero byte inside its literal; as a plain character array the text would
  // end at that byte. The slashes in Kite's date also check that the separators are not compared.
  return logOf({logon("Owl", "03-06-95", "09:00"), "Downloaded file: A"}) +
         logon("Moth", "03-07-95", "10:00") + "\r" +
         "Downloaded file: B\n\rUploaded\0 file: C\r\n"s +
         "Entered message\nNEW USER added\r\n" + "\r\n" + std::string(40, '*') +
         "\r\n" + "Loss of carrier detected\r" +
         "Incorrect password attempt\r\n" + logoff("10:42") + "\r\n" +
         logon("Kite", "03/07/95", "11:00") + "\r\n" + logoff("11:05") +
         "\x1a" + logOf({logon("Late", "03-07-95", "12:00")});
}

// Neither the upload after LF CR nor the new user after a lone LF counts, hence ul0 and new[ ]0.
// Kite's logoff has no CR, yet its time counts: the Ctrl-Z ends the line as well as the log, and
// the caller "Late" must not appear.
TEST(ScanCallerLines, FollowsEveryLineRule) {
  const Scanned scanned = scanLog(logOfEveryRule());
  EXPECT_EQ(
      scanned.calls(),
      (std::vector<std::string>{
          "[Moth] 10:00-10:42 42min dl1 ul0 msg1 new[ ]0 drop[D]1 bad1 #1",
          "[Kite] 11:00-11:05 5min dl0 ul0 msg0 new[ ]0 drop[ ]0 bad0 #1"}));
  EXPECT_EQ(describe(scanned.logDate), "03|Mar|07|95");
}

TEST(ScanCallerLines, AnyBufferAndChunkSizeGiveTheSameCallsAndDate) {
  const std::string log = logOfEveryRule();
  const std::string expected =
      scanOutcome(log, CallerLogReader::kDefaultBufferSize, log.size());
  // Going through every size puts a buffer's end at every place in the log, between CR and LF and
  // inside keywords too; the last size is larger than the whole log.
  for (std::size_t buffer = 1; buffer <= log.size() + 1; ++buffer) {
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{5}, log.size()}) {
      ASSERT_EQ(scanOutcome(log, buffer, chunk), expected)
          << "buffer " << buffer << ", chunk " << chunk;
    }
  }
}

TEST(ScanCallerLines, AnyBufferGivesTheSameOutcomeOfAByteThatCannotBeRead) {
  const std::string log = logOfEveryRule();
  const std::size_t endMark = log.find('\x1a');
  // Bad bytes at the start, in the middle and just before the Ctrl-Z, then shortly after it and at
  // the very end of the log.
  for (const std::size_t failAt : {std::size_t{0}, endMark / 2, endMark - 1,
                                   endMark + 3, log.size() - 1}) {
    for (std::size_t buffer = 1; buffer <= log.size() + 1; ++buffer) {
      const std::string outcome = scanOutcome(log, buffer, log.size(), failAt);
      // Every byte before the Ctrl-Z is read; those after it only in the
      // read that holds it.
      if (failAt < endMark) {
        ASSERT_EQ(outcome, "failure: " + std::string(msg::kDeviceIoError))
            << "byte " << failAt << ", buffer " << buffer;
      }
      // Dividing by the buffer size gives the number of the buffer a byte falls in. With buffers
      // of 10, a Ctrl-Z at 42 and a bad byte at 45 share the read of bytes 40 to 49, so nothing is
      // asserted here; a bad byte at 51 lies in a later read, and its failure must not surface
      // even if a thread has already met it. scanOutcome still demands that the three ways agree
      // in either case.
      if (failAt / buffer > endMark / buffer) {
        ASSERT_EQ(outcome.find("failure"), std::string::npos)
            << "byte " << failAt << ", buffer " << buffer;
      }
    }
  }
}

// Computes the minute with code of its own, so that the plain scan does not rest on minuteOfDay,
// which is itself under test.
float plainMinuteOfDay(std::string_view time) {
  return static_cast<float>(parseNumber(leftText(time, 2)) * 60 +
                            parseNumber(rightText(time, 2)));
}

// The scan the plain way: lines byte by byte, none of kMaxTextLength bytes
// or more, the kinds tested one after the other with findText, the fields
// cut with midText and leftText.
std::string plainScanOutcome(const std::string& log) {
  static const std::vector<std::pair<std::string, std::string>> months = {
      {"01", "Jan"}, {"02", "Feb"}, {"03", "Mar"}, {"04", "Apr"},
      {"05", "May"}, {"06", "Jun"}, {"07", "Jul"}, {"08", "Aug"},
      {"09", "Sep"}, {"10", "Oct"}, {"11", "Nov"}, {"12", "Dec"}};
  CallTable table(50);
  LogDate date;
  // The minute of the newest call of today. A logon of another date leaves it alone, so a later
  // logoff is still measured from the call it is added to.
  float lastLogonMinute = 0;
  const std::string failure = failureOf([&] {
    for (const std::string& line : testing::plainLines(log)) {
      // The length is checked before anything else, so a line too long ends the scan even where
      // its content would be ignored.
      if (line.size() >= static_cast<std::size_t>(kMaxTextLength)) {
        fail(msg::kIllegalFunctionCall, Where::current());
      }
      // Exactly 40 asterisks make a separator. A run of 39 is compared with the keywords like
      // other lines and matches none.
      if (line == std::string(40, '*')) continue;
      LineKind kind = LineKind::kIgnored;
      long p = 0;
      // The first keyword of the list that occurs anywhere in the line decides its kind, even if
      // another stands further left. The order of the list is therefore part of the rule.
      for (const testing::LogKeyword& keyword : testing::kLogKeywords) {
        // Positions count from 1, and 0 means not found. In "Moth logged on at 03-07-95 10:00" p
        // is 6.
        p = findText(line, keyword.text);
        if (p != 0) {
          kind = keyword.kind;
          break;
        }
      }
      // Fetched anew for each line, because appendCall changes which call is the current one.
      // Before today's first call it gives a record that describeAll leaves out.
      CallRecord& call = table.currentCall();
      if (kind == LineKind::kLogon) {
        // The date is stored before it is compared with today, so logon lines of other days change
        // it too. With p at 6 the month is cut at 19, the day at 22, the year at 25 and the time
        // at 28.
        date.monthDigits = midText(line, p + 13, 2);
        // Digits that match no entry, such as "13" or " 3", leave the name as the logon line
        // before set it.
        for (const auto& [digits, name] : months) {
          if (date.monthDigits == digits) date.monthName = name;
        }
        date.dayDigits = midText(line, p + 16, 2);
        date.yearDigits = midText(line, p + 19, 2);
        const Text today(kToday);
        // The date is put together again with dashes, so whatever separates its parts in the log
        // has no effect: "03x07.95" becomes "03-07-95".
        if (date.monthDigits + "-" + date.dayDigits + "-" + date.yearDigits !=
            leftText(today, 6) + rightText(today, 2)) {
          continue;
        }
        // The name ends before the one character that precedes the keyword. With the keyword at
        // position 1 or 2 there is no room for a name; the condition keeps the length at 0 instead
        // of letting it go negative, so "xlogged on" gives an empty name.
        const CallRecord& added = table.appendCall(
            leftText(line, p >= 2 ? p - 2 : 0), midText(line, p + 22, 5));
        lastLogonMinute = plainMinuteOfDay(added.logonTime);
      } else if (kind == LineKind::kDownload) {
        call.downloads += 1;
      } else if (kind == LineKind::kUpload) {
        call.uploads += 1;
      } else if (kind == LineKind::kMessage) {
        call.messages += 1;
      } else if (kind == LineKind::kNewUser) {
        call.newUserFlag = "N";
        call.newUsers += 1;
      } else if (kind == LineKind::kCarrierLoss) {
        call.dropFlag = "D";
        call.carrierDrops += 1;
      } else if (kind == LineKind::kLogoff) {
        call.logoffTime = midText(line, p + 23, 5);
        const double off = plainMinuteOfDay(call.logoffTime);
        double minutes = off - lastLogonMinute;
        // A logoff earlier in the day than the logon is taken to fall on the next day. Logon 23:50
        // is minute 1430 and logoff 00:10 is minute 10, so the call lasted 1440 - 1430 + 10 = 20
        // minutes. Equal times give 0, not a whole day.
        if (minutes < 0) minutes = (1440 - lastLogonMinute) + off;
        call.minutesOnline = static_cast<float>(minutes);
      } else if (kind == LineKind::kBadPassword) {
        call.badPasswords += 1;
      }
    }
  });
  // The same form as in scanOutcomeOf, so that a failing scan can be compared as text as well.
  if (!failure.empty()) return "failure: " + failure;
  return describeAll(table, date);
}

TEST(ScanCallerLines, AgreesWithAPlainScanOnRandomLogs) {
  using namespace std::string_literals;
  // Whole lines, lines with broken dates or times, near misses of the keywords, and fragments. As
  // a line end may be empty, pieces can join into a keyword: "logged", " " and "on" make "logged
  // on".
  const std::vector<std::string> pieces = {
      "Moth logged on at 03-07-95 10:00",
      "Owl logged on at 03/07/95 23:59",
      "x logged on at 03-07-95 1:5",
      "logged on at 03-07-95 08:15",
      "Kite logged on at 03-06-95 10:00",
      "Kite logged on at 13-01-94 ab:cd",
      "Kite logged on at  3-07-95 10:00",
      "Kite logged on at 03-07-9",
      "Kite logged on at 12-24-94 10:00",
      "Kite logged on at 00-07-95 10:00",
      "Moth logged off at 03-07-95 10:30",
      "Moth logged off at 03-07-95 00:10",
      "logged off at 03-07-95 14:",
      "Moth logged off",
      "Downloaded file: A.ZIP",
      "Uploaded file: B",
      "Entered message to All",
      "NEW USER added",
      "Loss of carrier detected",
      "Incorrect password attempt",
      std::string(40, '*'),
      std::string(39, '*'),
      "logged",
      "logged o",
      "ogged on",
      "Downloaded",
      "file:",
      "NEW USER",
      "Loss of",
      "ed",
      "d ",
      " m",
      "on",
      "of",
      "de",
      "ct",
      "Logged on",
      "x",
      " ",
      "12:30",
      "\0"s,
      "\n",
  };
  // CR LF stands here three times so that it comes up in three of eight picks; the other ends stay
  // frequent enough to mix with it in most long logs.
  const std::vector<std::string> lineEnds = {"\r\n", "\r\n", "\r\n", "\r",
                                             "\n",   "\n\r", "\0"s,  ""};
  // A fixed seed repeats the same logs on each run with the same standard library, so the round
  // number in a failure message is enough to find its log again.
  std::mt19937 random(19950307);
  auto pick = [&](std::size_t count) {
    // Gives 0 to count - 1, so `count` must be at least 1: with 0 the upper bound would wrap round
    // to the largest value.
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string log;
    for (std::size_t n = pick(40); n > 0; --n) {
      log += pieces[pick(pieces.size())];
      log += lineEnds[pick(lineEnds.size())];
      if (pick(200) == 0) log += "\x1a";
    }
    // One round in four uses the default buffer; the others use 1 to 64 bytes, so that a single
    // line often spans several buffers.
    const std::size_t buffer =
        pick(4) == 0 ? CallerLogReader::kDefaultBufferSize : 1 + pick(64);
    // Gives 1 to one more than the log's length. The inner + 1 keeps the argument of pick above 0
    // when the log is empty.
    const std::size_t chunk = 1 + pick(log.size() + 1);
    ASSERT_EQ(scanOutcome(log, buffer, chunk), plainScanOutcome(log))
        << "round " << round << ", buffer " << buffer << ", chunk " << chunk;
  }
}

// A log of calls over the days before today and then today, with lines of
// every rule among them now and then.
std::string logOfManyDays(std::mt19937& random) {
  using namespace std::string_literals;
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  // The days come in order, and the 6th comes twice, which makes a longer stretch of logon lines
  // with the same date as the one before: lines the scan may pass over.
  const std::vector<std::string> days = {"02-27-95", "03-01-95", "03-06-95",
                                         "03-06-95", "03-07-95"};
  // These go in front of a logoff line without a line end of their own. The last one thus puts a
  // logon dated today, with an empty name, among calls of earlier days, where passing over lines
  // has to stop.
  const std::vector<std::string> oddities = {"\0"s,
                                             "\n",
                                             "\n\r",
                                             "\r",
                                             std::string(40, '*'),
                                             "logged on at 03-07-95 09:00"};
  // Ends the log, or the run.
  const std::vector<std::string> endings = {"\x1a",
                                            std::string(kMaxTextLength, '.')};
  std::string log;
  for (std::size_t day = 0; day < days.size(); ++day) {
    for (std::size_t call = 1 + pick(150); call > 0; --call) {
      log += logon("caller " + std::to_string(pick(40)), days[day],
                   std::to_string(10 + pick(14)) + ":" +
                       std::to_string(10 + pick(50))) +
             "\r\n";
      for (std::size_t n = pick(4); n > 0; --n) log += "Downloaded file: A\r\n";
      if (pick(30) == 0) log += oddities[pick(oddities.size())];
      // Rare, at about one call in 5000, because such an ending hides the rest of the log; more of
      // them would leave few logs that reach today's calls.
      if (pick(5000) == 0) log += endings[pick(endings.size())];
      log += logoff(std::to_string(10 + pick(14)) + ":30") + "\r\n";
    }
  }
  return log;
}

// The plain scan examines every line up to the end or a failure, so any line wrongly passed over
// before today's first call shows as a difference.
TEST(ScanCallerLines, PassingOverTheLinesBeforeTodaysFirstCallChangesNothing) {
  std::mt19937 random(19950306);
  int roundsWithCalls = 0;
  for (int round = 0; round < 60; ++round) {
    const std::string log = logOfManyDays(random);
    const std::string expected = plainScanOutcome(log);
    // In the text of describeAll each call begins on a new line with "[", so this counts the
    // rounds that found at least one call of today.
    roundsWithCalls += expected.find("\n[") != std::string::npos;
    for (const std::size_t buffer : {std::size_t{333}, std::size_t{4096},
                                     CallerLogReader::kDefaultBufferSize}) {
      ASSERT_EQ(scanOutcome(log, buffer, log.size()), expected)
          << "round " << round << ", buffer " << buffer;
    }
  }
  // Guards the test itself: if the logs seldom reached a call of today, agreement between the two
  // scans would prove little.
  EXPECT_GT(roundsWithCalls, 40);
}

// Passing over lines may skip the search for their kind, but not the check of their length. The
// logons around the long line have the same date, so it lies in a stretch the scan would like to
// pass over.
TEST(ScanCallerLines, ALineTooLongBeforeTodaysFirstCallStillEndsTheRun) {
  const std::string log = logOf(
      {logon("Owl", "03-06-95", "09:00"), "Downloaded file: A",
       std::string(kMaxTextLength, 'x'), logon("Owl", "03-06-95", "09:30"),
       logon("Moth", "03-07-95", "10:00")});
  for (const std::size_t buffer :
       {std::size_t{333}, std::size_t{4096}, std::size_t{40000},
        CallerLogReader::kDefaultBufferSize}) {
    EXPECT_EQ(scanOutcome(log, buffer, log.size()),
              "failure: " + std::string(msg::kIllegalFunctionCall))
        << "buffer " << buffer;
  }
}

// A day of `calls` calls of four lines each, read ahead in buffers of
// kSmallBuffer bytes: many pieces for every thread.
constexpr std::size_t kSmallBuffer = 4096;

std::string logOfABusyDay(int calls) {
  std::vector<std::string> lines;
  for (int i = 0; i < calls; ++i) {
    const std::string minute = std::to_string(10 + i % 50);
    // Logons run from hour 10 to hour 19 and the logoff comes at 19 with the same minute, so no
    // call passes midnight. Call 7 runs from 17:17 to 19:17, which is 120 minutes.
    lines.push_back(logon("caller " + std::to_string(i), "03-07-95",
                          "1" + std::to_string(i % 10) + ":" + minute));
    if (i % 3 == 0) lines.push_back("Downloaded file: A");
    if (i % 5 == 0) lines.push_back("Entered message");
    lines.push_back(logoff("19:" + minute));
  }
  return logOf(lines);
}

// Today's calls of a scan of `log` read ahead, one text each.
std::vector<std::string> callsReadAhead(const std::string& log,
                                        bool atOffsets) {
  testing::OffsetSource file(log);
  testing::FrontToBack pipe(file);
  // The cast gives both branches the type ByteSource&; without it the conditional would have two
  // unrelated types. Both objects outlive the scan, which merely borrows one of them.
  ByteSource& source = atOffsets ? static_cast<ByteSource&>(file) : pipe;
  Scanned scanned{CallTable(50), LogDate{}};
  scanCallerLines(source, [] { return kToday; }, scanned.table, scanned.logDate,
                  {kSmallBuffer, CallerLogReader::Reading::kAhead, {}});
  return scanned.calls();
}

TEST(ScanCallerLines, ThreadsThatCannotStartLoseNoCall) {
  const int threads = ReadAhead::threadsForHost();
  // With no threads to start, the faults would never be asked for and the test would pass without
  // showing anything.
  if (threads == 0) GTEST_SKIP() << "one CPU: the log is never read ahead";
  const std::string log = logOfABusyDay(3000);
  // More than 50 buffers of log, so that there is plenty left to read after a thread has failed to
  // start.
  ASSERT_GT(log.size(), 50 * kSmallBuffer);
  const std::vector<std::string> clean = scanLog(log).calls();
  ASSERT_EQ(clean.size(), 3000u);
  std::set<int> all;
  for (int i = 0; i < threads; ++i) all.insert(i);
  // The first, a middle and the last thread refused alone, then all of them, where the scan has to
  // get through the log without any help. On a host with one thread the four sets are the same.
  const std::vector<std::set<int>> refusals = {
      {0}, {threads / 2}, {threads - 1}, all};
  for (const std::set<int>& refused : refusals) {
    SCOPED_TRACE("refused " + std::to_string(refused.size()) + " of " +
                 std::to_string(threads) + " starting at " +
                 std::to_string(*refused.begin()));
    for (const bool atOffsets : {false, true}) {
      std::atomic<int> starts = 0;
      const ThreadFaults faults([&](ThreadOperation operation) {
        // The count goes up at starts alone, because the second operand is not evaluated for other
        // operations. It is atomic, as the fault function may be called from more than one thread.
        return operation == ThreadOperation::kStart &&
               refused.contains(starts++);
      });
      EXPECT_EQ(callsReadAhead(log, atOffsets), clean) << atOffsets;
      // Each thread is tried once: a refusal neither stops the remaining starts nor leads to
      // another attempt.
      EXPECT_EQ(starts, threads);
    }
  }
}

TEST(ScanCallerLines, NoMemoryOnAReadingThreadEndsTheScanAfterItsCalls) {
  if (ReadAhead::threadsForHost() == 0) {
    GTEST_SKIP() << "one CPU: the log is never read ahead";
  }
  const std::string log = logOfABusyDay(3000);
  const std::vector<std::string> clean = scanLog(log).calls();
  for (const int failingMark : {1, 7, 40}) {
    for (const bool atOffsets : {false, true}) {
      SCOPED_TRACE("mark " + std::to_string(failingMark) + " failing" +
                   (atOffsets ? ", read at offsets" : ""));
      std::atomic<int> marks = 0;
      const ThreadFaults faults([&](ThreadOperation operation) {
        // Counts allocations across the reading threads and fails exactly one of them, the one
        // whose number equals failingMark; those before and after it succeed.
        return operation == ThreadOperation::kAllocate &&
               ++marks == failingMark;
      });
      testing::OffsetSource file(log);
      testing::FrontToBack pipe(file);
      ByteSource& source = atOffsets ? static_cast<ByteSource&>(file) : pipe;
      Scanned scanned{CallTable(50), LogDate{}};
      // The failure happens on a reading thread but must arrive as an exception in the caller of
      // the scan, and the table stays usable with the calls found up to then.
      EXPECT_THROW(
          scanCallerLines(source, [] { return kToday; }, scanned.table,
                          scanned.logDate,
                          {kSmallBuffer, CallerLogReader::Reading::kAhead, {}}),
          std::bad_alloc);
      // The calls before the failing piece are those of a scan without
      // faults; the last one may miss the lines of that piece.
      std::vector<std::string> listed = scanned.calls();
      // An assertion that stops the test, because std::equal below takes no end for its second
      // range and would read past `clean` if more calls were listed.
      ASSERT_LT(listed.size(), clean.size());
      if (!listed.empty()) listed.pop_back();
      EXPECT_TRUE(std::equal(listed.begin(), listed.end(), clean.begin()));
    }
  }
}

TEST(ScanCallerLog, ReadsCallersLogInTheLogDirectory) {
  testing::TempDir dir;
  const Text today = todayText();
  // Drops the century, as log lines have it: "03-07-1995" becomes "03-07-" and "95".
  const std::string logDate = today.substr(0, 6) + today.substr(8, 2);
  testing::writeFile(dir.file("CALLERS.LOG"),
                     logOf({logon("Moth", logDate, "10:00"), logoff("10:30"),
                            logon("Owl", "13-01-94", "11:00")}));
  CallTable table(10);
  LogDate date;
  // The directory is given with its closing slash, since the name of the log is appended to it as
  // it stands.
  scanCallerLog(dir.path() + "/", table, date);
  ASSERT_EQ(table.callCount(), 1u);
  EXPECT_EQ(table.slot(1).name, "Moth");
  EXPECT_EQ(table.slot(1).minutesOnline, 30);
  // The date comes from Owl's line, which adds no call. The month name is not checked: 13 names no
  // month, so the name remains that of Moth's line and varies with the clock.
  EXPECT_EQ(date.monthDigits, "13");
  EXPECT_EQ(date.dayDigits, "01");
  EXPECT_EQ(date.yearDigits, "94");
}

TEST(ScanCallerLog, TellsWhetherTheLogHoldsCrAndLfBytesAsReadInLineOrAhead) {
  const std::size_t buffer = CallerLogReader::kDefaultBufferSize;
  // Lines of 32 bytes ending in `end`, `bytes` bytes in all.
  const auto lines = [](std::size_t bytes, std::string_view end) {
    std::string line = std::string(32 - end.size(), 'x');
    line += end;
    std::string all;
    while (all.size() < bytes) all += line;
    // Cuts the last line where the size requires it: 1000 bytes are 31 lines of 32 and 8 bytes of
    // another, so the text need not finish with a line end.
    all.resize(bytes);
    return all;
  };
  const std::string z = "\x1a";
  // `head` and then zero bytes, which the lines drop, up to `bytes` bytes.
  const auto padded = [](std::string head, std::size_t bytes) {
    // Fills up with zero bytes to place what follows at an exact offset, such as the start of a
    // buffer. `bytes` must not be below the length of `head`, or resize would cut it.
    head.resize(bytes, '\0');
    return head;
  };
  struct Case {
    const char* what;
    std::string log;
    LogLineEnds seen;
  };
  // Read in line, and ahead by threads that read at offsets. A Ctrl-Z in
  // the third buffer: the threads may read the fourth before it.
  for (const std::size_t size : {std::size_t{3000}, 6 * buffer}) {
    const std::string lineFeeds = lines(1000, "\n");
    // The rule behind the expected values: line ends count in each buffer up to and including the
    // one that holds the Ctrl-Z, even behind it, and not in later buffers. So a CR after the
    // Ctrl-Z is seen when it shares its buffer and must stay unseen when it comes in the next,
    // even if a thread has read that one already.
    const std::vector<Case> cases = {
        {"CR LF", lines(size, "\r\n"), {true, true}},
        {"CR", lines(size, "\r"), {true, false}},
        {"LF, then a CR late",
         lines(20000, "\n") + lines(size, "\r"),
         {true, true}},
        {"LF to a Ctrl-Z, a CR after it in the same buffer",
         lineFeeds + z + lines(size, "\r\n"),
         {true, true}},
        {"LF to a Ctrl-Z, CRs only in the buffers after it",
         padded(lineFeeds + z, buffer) + lines(size, "\r\n"),
         {false, true}},
        {"no line end to a Ctrl-Z, CRs only after its buffer",
         padded(lines(1000, "") + z, buffer) + lines(size, "\r\n"),
         {false, false}},
        {"no line end at all, a Ctrl-Z ending it",
         lines(1000, "") + z,
         {false, false}},
        {"LF to a Ctrl-Z in the third buffer, a CR after it there",
         padded(lineFeeds, 2 * buffer + 100) + z + lines(size, "\r"),
         {true, true}},
        {"LF to a Ctrl-Z in the third buffer, CRs only after it",
         padded(padded(lineFeeds, 2 * buffer + 100) + z, 3 * buffer) +
             lines(size, "\r\n"),
         {false, true}},
        {"zero bytes to a Ctrl-Z in the third buffer, CRs only after it",
         padded(padded("", 2 * buffer + 100) + z, 3 * buffer) +
             lines(size, "\r\n"),
         {false, false}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.log.size()) +
                   " bytes");
      testing::TempDir dir;
      testing::writeFile(dir.file("CALLERS.LOG"), c.log);
      // Threads that read at once come to the buffers in any order.
      for (int round = 0; round < 20; ++round) {
        CallTable table(10);
        LogDate date;
        const LogLineEnds seen = scanCallerLog(dir.path() + "/", table, date);
        ASSERT_EQ(seen.carriageReturnSeen, c.seen.carriageReturnSeen);
        ASSERT_EQ(seen.lineFeedSeen, c.seen.lineFeedSeen);
      }
    }
  }
}

// A directory that exists without the log and a directory that does not exist are told apart by
// their messages; the failure must come from opening the log, before there is a line to scan.
TEST(ScanCallerLog, ReportsAMissingLogOrDirectory) {
  testing::TempDir dir;
  struct Case {
    std::string logFileDir;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {dir.path() + "/", msg::kFileNotFound},
      {dir.path() + "/MISSING/", msg::kPathNotFound},
  };
  for (const Case& c : cases) {
    CallTable table(10);
    LogDate date;
    EXPECT_EQ(failureOf([&] { scanCallerLog(c.logFileDir, table, date); }),
              c.message)
        << c.logFileDir;
  }
}

}  // namespace
}  // namespace vextrel
