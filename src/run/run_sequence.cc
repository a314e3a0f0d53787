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
#include "platform/files.h"
#include "platform/interrupts.h"
#include "run/banner.h"
#include "run/fatal_stop.h"
#include "run/settings.h"
#include "run/web_page_path.h"
#include "users/locations.h"
#include "users/user_file.h"

namespace vextrel {

void runSequence(Console& console, std::string_view boardName) {
  showBanner(console);
  // Before any file of the run is open.
  loadTimeZone();
  const Settings settings = readSettings();
  const std::optional<std::string> page = webPagePath();
  // Whatever else the run does, it clears what runs that are gone left.
  removeAbandonedTemporaries(settings.outputBase, page);
  const Palette palette = colourPalette();
  const float userRecordCount = countUserRecords(settings.userFileDir);
  CallTable table(maxCalls(settings));
  LogDate logDate;
  scanCallerLog(settings.logFileDir, table, logDate);
  fillLocations(settings.userFileDir, userRecordCount, table);
  zeroSkippedMinutes(table);
  const BulletinSettings printed{settings.outputBase, settings.headerLine,
                                 settings.footerLine};
  const BulletinData data{printed, boardName, logDate, table,
                          Listing(settings.lastCallers, table.callCount())};
  DayTotals totals;
  computeDayTotals(table, data.listing, totals);
  // Every file written whole before any is put in place.
  Renewal renewal;
  writePlainBulletin(data, totals, renewal);
  writeColourBulletin(data, palette, totals, renewal);
  if (page) writeWebPage(*page, data, palette, totals, renewal);
  renewal.putInPlace();
}

int runProgram(std::string_view boardName) {
  installInterruptHandling();
  Console console;
  try {
    runSequence(console, boardName);
    return 0;
  } catch (const Failure& failure) {
    fatalStop(console, failure);
  } catch (const std::bad_alloc&) {
    fatalStop(console, Failure(std::string(msg::kOutOfMemory),
                               locationOf(Where::current())));
  }
  return 1;
}

}  // namespace vextrel
