#include "run/setup_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "bulletin/layout.h"
#include "bulletin/listing.h"
#include "calls/call_table.h"
#include "calls/caller_log.h"
#include "calls/log_date.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_paths.h"
#include "platform/files.h"
#include "run/failure_detail.h"
#include "run/run_progress.h"
#include "run/setup_warnings.h"
#include "run/web_page_path.h"
#include "text/code_page_437.h"
#include "text/number_parse.h"
#include "text/rounding.h"
#include "text/text.h"
#include "text/today.h"
#include "users/locations.h"

namespace vextrel {

namespace {

// The widest title a 79-column screen shows on one line.
constexpr long kScreenColumns = 79;

// The widest value that the settings' column of values is made room for.
constexpr std::size_t kValueColumn = 30;

// The width of the column that names each file's part in the run.
constexpr std::size_t kPartColumn = 17;

// The size of one record of the user file.
constexpr std::uint64_t kRecordSize = 256;

// What the check has found so far: the explanation, the warnings and the
// run's progress up to the step it checks.
struct Check {
  std::string text;
  std::vector<std::string> warnings;
  RunProgress progress;
};

// A file of the run as found on the host: its host path and, when it is
// there, its size.
struct FoundFile {
  std::string hostPath;
  std::optional<std::uint64_t> size;  // nothing when missing
};

// Finds `dosPath` as a run would: resolving it can fail as the run's open
// would; a file that is there but cannot be read counts as there.
FoundFile findFile(const std::string& dosPath) {
  FoundFile found{hostPathFor(dosPath), std::nullopt};
  try {
    const ReadOnlyFile file(dosPath);
    found.size = file.sizeWhenOpened();
  } catch (const Failure& failure) {
    if (failure.message() != msg::kFileNotFound) found.size = 0;
  }
  return found;
}

std::string sizeText(std::uint64_t size) {
  return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

// One line of the file list: its part, its path as written and as found.
void addFile(Check& check, std::string_view part, const std::string& dosPath,
             const FoundFile& found, const std::string& what) {
  std::string name(part);
  name.resize(kPartColumn, ' ');
  const std::string indent = "  " + std::string(kPartColumn, ' ');
  check.text += "  " + name + utf8FromCodePage437(dosPath) + "\n" + indent +
                "on the host " + found.hostPath + "\n" + indent + what + "\n";
}

// What line 9 will mean.
std::string lastCallersMeaning(const Text& lastCallers) {
  if (lastCallers == "0") return "lists all of today's calls";
  std::string meaning;
  try {
    const double count = parseNumber(lastCallers);
    meaning = "lists the last " + std::to_string(roundHalfEven(count)) +
              " of today's calls";
  } catch (const Failure& failure) {
    return "a run stops with \"" + failure.message() + "\"";
  }
  if (trimLeading(lastCallers) != lastCallers ||
      (!lastCallers.empty() && lastCallers.back() == ' ') ||
      lastCallers == "00") {
    meaning += " (only \"0\" alone lists all)";
  }
  return meaning;
}

// True when line 9 `lastCallers` lists none of today's calls: a number 0
// that is not "0" alone.
bool listsNone(const Text& lastCallers) {
  if (lastCallers == "0") return false;
  try {
    return roundHalfEven(parseNumber(lastCallers)) == 0;
  } catch (const Failure&) {
    return false;
  }
}

// What line 8 will mean.
std::string maxCallsMeaning(const Settings& settings) {
  try {
    const int capacity = roundHalfEven(maxCalls(settings));
    if (capacity < 0) {
      return "below 0: a run stops with \"" +
             std::string(msg::kSubscriptOutOfRange) + "\"";
    }
    return "room for " + std::to_string(capacity) +
           (capacity == 1 ? " call" : " calls") + " a day";
  } catch (const Failure& failure) {
    return "a run stops with \"" + failure.message() + "\"";
  }
}

void explainSettings(Check& check) {
  const Settings& settings = check.progress.settings;
  const struct {
    const Text& value;
    std::string meaning;
  } lines[] = {
      {settings.settingsLine1, "free text, not used"},
      {settings.settingsLine2, "free text, not used"},
      {settings.userFileDir, "put before USERS.DAT"},
      {settings.logFileDir, "put before CALLERS.LOG"},
      {settings.outputBase, "put before .BBS and .ANS"},
      {settings.headerLine, "first line of each bulletin"},
      {settings.footerLine, "last line of each bulletin"},
      {settings.maxCallsLine, maxCallsMeaning(settings)},
      {settings.lastCallers, lastCallersMeaning(settings.lastCallers)},
  };
  check.text += "VEXTRL.CFG in " + currentDirectory() + ", as read:\n";
  // The values in one column, as wide as the widest of them allows.
  std::size_t width = 0;
  for (const auto& line : lines) width = std::max(width, line.value.size());
  width = std::min(width, kValueColumn);
  int number = 1;
  for (const auto& line : lines) {
    const std::size_t pad =
        line.value.size() < width ? width - line.value.size() : 0;
    check.text += "  " + std::to_string(number++) + "  " +
                  quotedText(line.value) + std::string(pad + 2, ' ') +
                  line.meaning + "\n";
  }
}

// Checks the user file; gives the records a run reads, or nothing when it
// is missing and a run would create it.
std::optional<float> checkUserFile(Check& check) {
  check.progress.step = RunStep::kUserFileCount;
  const std::string dosPath = check.progress.settings.userFileDir + "USERS.DAT";
  const FoundFile found = findFile(dosPath);
  if (!found.size) {
    addFile(check, "user file", dosPath, found,
            "missing: a run creates it empty, and the bulletins show no "
            "locations");
    return std::nullopt;
  }
  const std::uint64_t records = *found.size / kRecordSize;
  addFile(check, "user file", dosPath, found,
          sizeText(*found.size) + ", " + std::to_string(records) +
              (records == 1 ? " record" : " records"));
  if (*found.size % kRecordSize != 0) {
    check.warnings.push_back(
        "the user file is " + sizeText(*found.size) +
        ", not a whole number of 256-byte records: the last " +
        sizeText(*found.size % kRecordSize) + " are not read");
  }
  return static_cast<float>(static_cast<double>(*found.size) / kRecordSize);
}

// Checks the caller log by scanning it as a run would.
void checkCallerLog(Check& check, CallTable& table) {
  const Settings& settings = check.progress.settings;
  check.progress.step = RunStep::kCallerLog;
  const std::string dosPath = settings.logFileDir + "CALLERS.LOG";
  LogDate logDate;
  const LogLineEnds lineEnds =
      scanCallerLog(settings.logFileDir, table, logDate);
  const FoundFile found = findFile(dosPath);
  std::string what = sizeText(found.size.value_or(0));
  if (logDate.monthDigits.empty() && logDate.dayDigits.empty()) {
    what += ", no logon line";
  } else {
    what += ", last logon " + utf8FromCodePage437(logDate.monthDigits) + "-" +
            utf8FromCodePage437(logDate.dayDigits) + "-" +
            utf8FromCodePage437(logDate.yearDigits);
  }
  what += ", " + std::to_string(table.callCount()) + " of today's calls";
  addFile(check, "caller log", dosPath, found, what);
  const std::string lineFeeds = callerLogWarning(
      dosPath, lineEnds.carriageReturnSeen, lineEnds.lineFeedSeen);
  if (!lineFeeds.empty()) check.warnings.push_back(lineFeeds);
  if (found.size.value_or(0) == 0) {
    check.warnings.push_back(
        "the caller log is empty: the bulletins list no "
        "calls and carry no date");
  } else if (table.callCount() == 0 && !logDate.monthDigits.empty()) {
    check.warnings.push_back(
        "the caller log's last logon is not today's, " + dateText(today()) +
        ": the bulletins list no calls and carry the last logon's date");
  }
}

// Checks a file the run writes, `dosPath`, in step `step`.
void checkWritten(Check& check, RunStep step, std::string_view part,
                  const std::string& dosPath) {
  check.progress.step = step;
  const FoundFile found = findFile(dosPath);
  addFile(check, part, dosPath, found,
          found.size ? sizeText(*found.size) + "; a run replaces it"
                     : "missing: a run creates it");
}

void checkTitle(Check& check) {
  const RunProgress& progress = check.progress;
  const Listing listing(progress.settings.lastCallers, 0);
  const long width = titleWidth(progress.boardName, listing);
  check.text += "Title: the board name " + quotedText(progress.boardName) +
                ", " + std::to_string(width) + " columns wide\n";
  if (width > kScreenColumns) {
    check.warnings.push_back(
        "the title is " + std::to_string(width) +
        " columns wide and will not fit 79 columns: a shorter board name "
        "(VEXTREL_BOARD_NAME) or line 9 fits");
  }
}

// Everything a run would do, but writing and creating nothing.
void checkAll(Check& check) {
  check.progress.step = RunStep::kSettings;
  check.progress.settings = readSettings(check.progress.settingsReading);
  explainSettings(check);
  check.warnings = settingsWarnings(check.progress.settings);
  if (listsNone(check.progress.settings.lastCallers)) {
    check.warnings.push_back(
        "line 9 of VEXTRL.CFG, " +
        quotedText(check.progress.settings.lastCallers) +
        ", is not \"0\": the bulletins list the last 0 calls, that is none");
  }
  check.text += "Files a run reads and writes:\n";
  const std::optional<float> userRecords = checkUserFile(check);
  check.progress.step = RunStep::kCallTable;
  CallTable table(maxCalls(check.progress.settings));
  checkCallerLog(check, table);
  if (userRecords) {
    check.progress.step = RunStep::kLocations;
    fillLocations(check.progress.settings.userFileDir, *userRecords, table);
  }
  const std::string& base = check.progress.settings.outputBase;
  checkWritten(check, RunStep::kPlainBulletin, "plain bulletin", base + ".BBS");
  // A count on line 9 that does not parse stops a run in its first
  // bulletin, where the bulletin first needs it.
  const Listing listing(check.progress.settings.lastCallers, table.callCount());
  if (listing.failsAtCount()) listing.steps();
  checkWritten(check, RunStep::kColourBulletin, "colour bulletin",
               base + ".ANS");
  if (const std::optional<std::string> page = webPagePath()) {
    check.progress.webPagePath = *page;
    checkWritten(check, RunStep::kWebPage, "web page", *page);
  }
  checkTitle(check);
}

}  // namespace

int checkSetup(std::string_view boardName) {
  loadTimeZone();
  Console console;
  Check check;
  check.progress.boardName = boardName;
  std::optional<Failure> failed;
  try {
    checkAll(check);
  } catch (const Failure& failure) {
    failed = failure;
  }
  for (const std::string& warning : check.warnings) {
    check.text += "Warning: " + warning + "\n";
  }
  if (!failed) {
    check.text += "A run would succeed";
    check.text += check.warnings.empty() ? ".\n" : ", but see the warnings.\n";
    return console.tryWrite(check.text).empty() ? 0 : 1;
  }
  check.text += "A run would fail:\n";
  console.write(check.text);
  console.write(reportLine(*failed));
  console.lineEnd();
  console.writeErrorLine(
      detailLine(*failed, check.progress, currentDirectory()));
  return 1;
}

}  // namespace vextrel
