/*
 * Builds the example day's calls in a CallTable and derives the listing, the totals and the
 * bulletin data from it. Each derivation works from the table and `lastCallers` as they are at
 * that moment, so the calls have to be added before totals() is taken.
 */
#include "support/example_day.h"

namespace vextrel::testing {

BulletinSettings exampleSettings() {
  BulletinSettings settings;
  settings.headerLine = "Today on the board";
  settings.footerLine = "Press Enter to continue";
  return settings;
}

BulletinData ExampleDay::data() const {
  return {settings, kExampleBoardName, logDate, table, listing()};
}

Listing ExampleDay::listing() const {
  return Listing(lastCallers, table.callCount());
}

DayTotals ExampleDay::totals() const {
  DayTotals totals;
  computeDayTotals(table, listing(), totals);
  return totals;
}

CallRecord& addCall(CallTable& table, std::string_view name,
                    std::string_view logonTime, std::string_view logoffTime) {
  CallRecord& call = table.appendCall(name, logonTime);
  call.logoffTime = logoffTime;
  return call;
}

void addExampleCalls(CallTable& table) {
  CallRecord& society =
      addCall(table, "Cobalt Lantern Society", "09:41", "11:33");
  society.city = "Upper Wendleton Crossing, Zz";
  // 09:41 to 11:33 is 1 hour 52 minutes, so 112; the number is set by hand and has to be kept in
  // step with the times.
  society.minutesOnline = 112;
  society.downloads = 12;
  society.uploads = 1;
  society.newUserFlag = "N";
  society.newUsers = 1;

  // Uses appendCall directly, because addCall would also set a logoff time.
  CallRecord& unfinished = table.appendCall("Marble Kite", "11:02");
  unfinished.city = "Bramblecote, Zz";

  CallRecord& again = addCall(table, "Marble Kite", "14:07", "14:30");
  again.city = "Bramblecote, Zz";
  again.minutesOnline = 23;
  again.downloads = 3;
  again.messages = 1;
  again.dropFlag = "D";
  again.carrierDrops = 1;
}

}  // namespace vextrel::testing
