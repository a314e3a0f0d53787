/*
 * Adds the figures of today's calls to sums that it does not reset, so the caller must pass them
 * at zero; slot 0 is left out.
 */
#include "bulletin/day_totals.h"

#include "text/rounding.h"

namespace vextrel {

void computeDayTotals(const CallTable& table, const Listing& listing,
                      DayTotals& totals) {
  for (std::size_t i = 1; i <= table.callCount(); ++i) {
    const CallRecord& call = table.slot(i);
    totals.totalMinutes += call.minutesOnline;
    totals.totalDownloads += call.downloads;
    totals.totalUploads += call.uploads;
    totals.totalMessages += call.messages;
    totals.totalNewUsers += call.newUsers;
    totals.totalCarrierDrops += call.carrierDrops;
  }
  // Rounds down and not towards zero: -30 minutes become -1 hour and 30 minutes.
  totals.hours = static_cast<float>(floorToInt(totals.totalMinutes / 60.0));
  totals.minutes =
      static_cast<float>(totals.totalMinutes - 60.0 * totals.hours);
  totals.listedCalls = listing.listedCalls(table);
}

}  // namespace vextrel
