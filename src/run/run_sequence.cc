/*
 * Drives a whole run and hands each step's result to the next: the settings give the paths and the
 * table's size, the log scan fills the call table, the user file adds the locations, and the
 * totals and the listing feed the writers. The shared progress record is moved on ahead of the
 * work, so that when a step throws, the handlers at the program's entry can tell where it stopped.
 * The bulletins are gathered in one renewal that is put in place last, so a throw while writing
 * skips that step for all of them.
 */
#include "run/run_sequence.h"

#include <new>
#include <optional>
#include <string>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "bulletin/bulletin_files.h"
#include "bulletin/day_totals.h"
#include "bulletin/layout.h"
#include "bulletin/listing.h"
#include "bulletin/palette.h"
#include "calls/call_table.h"
#include "calls/caller_log.h"
#include "calls/log_date.h"
#include "platform/clock.h"
#include "platform/file_paths.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "run/banner.h"
#include "run/failure_detail.h"
#include "run/fatal_stop.h"
#include "run/settings.h"
#include "run/setup_warnings.h"
#include "run/web_page_path.h"
#include "users/locations.h"
#include "users/user_file.h"

namespace vextrel {

namespace {

// An empty `warning` means there is nothing to say, so results can be passed on unchecked.
void warn(Console& console, bool wanted, const std::string& warning) {
  if (wanted && !warning.empty()) {
    console.writeErrorLine(std::string(kWarningPrefix) + warning);
  }
}

}  // namespace

void runSequence(Console& console, RunProgress& progress) {
  const bool warnings = warningsWanted();
  showBanner(console);
  // Before any file of the run is open.
  loadTimeZone();
  progress.step = RunStep::kSettings;
  // `settingsReading` is filled line by line and survives a throw, while `settings` is assigned
  // only once all nine lines are read.
  progress.settings = readSettings(progress.settingsReading);
  const Settings& settings = progress.settings;
  for (const std::string& warning : settingsWarnings(settings)) {
    warn(console, warnings, warning);
  }
  const std::optional<std::string> page = webPagePath();
  if (page) progress.webPagePath = *page;
  // Whatever else the run does, it clears what runs that are gone left.
  removeAbandonedTemporaries(settings.outputBase, page);
  const Palette palette = colourPalette();
  progress.step = RunStep::kUserFileCount;
  const float userRecordCount = countUserRecords(settings.userFileDir);
  progress.step = RunStep::kCallTable;
  CallTable table(maxCalls(settings));
  LogDate logDate;
  progress.step = RunStep::kCallerLog;
  // While threads read a large log ahead, the user file is read beside
  // them.
  RecordsAhead records(settings.userFileDir, userRecordCount);
  // The scan fills `table` and `logDate`, and decides through the callback when `records` starts
  // reading.
  const LogLineEnds lineEnds = scanCallerLog(settings.logFileDir, table,
                                             logDate, [&] { records.start(); });
  warn(console, warnings,
       callerLogWarning(settings.logFileDir + "CALLERS.LOG",
                        lineEnds.carriageReturnSeen, lineEnds.lineFeedSeen));
  progress.step = RunStep::kLocations;
  fillLocations(settings.userFileDir, userRecordCount, table, records);
  progress.step = RunStep::kDayTotals;
  zeroSkippedMinutes(table);
  const BulletinSettings printed{settings.outputBase, settings.headerLine,
                                 settings.footerLine};
  // The listing depends on the call count, so it can be built only after the scan.
  const BulletinData data{printed, progress.boardName, logDate, table,
                          Listing(settings.lastCallers, table.callCount())};
  DayTotals totals;
  computeDayTotals(table, data.listing, totals);
  // Every file written whole before any is put in place.
  Renewal renewal;
  progress.step = RunStep::kPlainBulletin;
  writePlainBulletin(data, totals, renewal);
  progress.step = RunStep::kColourBulletin;
  writeColourBulletin(data, palette, totals, renewal);
  if (page) {
    progress.step = RunStep::kWebPage;
    writeWebPage(*page, data, palette, totals, renewal);
  }
  progress.step = RunStep::kPutInPlace;
  renewal.putInPlace();
}

// The progress ends with this call: a Failure reaches the caller without the step it happened in.
void runSequence(Console& console, std::string_view boardName) {
  RunProgress progress;
  progress.boardName = boardName;
  runSequence(console, progress);
}

int runProgram(std::string_view boardName) {
  installInterruptHandling();
  Console console;
  RunProgress progress;
  progress.boardName = boardName;
  // Stays 1 unless the sequence returns normally, so the handlers only have to report.
  int status = 1;
  try {
    runSequence(console, progress);
    status = 0;
  } catch (const Failure& failure) {
    fatalStop(console, failure,
              detailLine(failure, progress, currentDirectory()));
  } catch (const std::bad_alloc&) {
    // The exception carries neither message nor place, so both are supplied here to give it the
    // same report as other failures.
    const Failure failure(std::string(msg::kOutOfMemory),
                          locationOf(Where::current()));
    fatalStop(console, failure,
              detailLine(failure, progress, currentDirectory()));
  }
  console.restoreColours();
  return status;
}

}  // namespace vextrel
