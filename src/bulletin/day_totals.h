// The day's figures shown below the rows of both bulletins.
#ifndef VEXTREL_BULLETIN_DAY_TOTALS_H_
#define VEXTREL_BULLETIN_DAY_TOTALS_H_

#include "bulletin/listing.h"
#include "calls/call_table.h"

namespace vextrel {

// Single-precision sums over today's calls, slots 1 to callCount().
struct DayTotals {
  float totalMinutes = 0;
  float totalDownloads = 0;
  float totalUploads = 0;
  float totalMessages = 0;
  float totalNewUsers = 0;
  float totalCarrierDrops = 0;
  float hours = 0;        // totalMinutes / 60 rounded down
  float minutes = 0;      // totalMinutes - 60 x hours
  float listedCalls = 0;  // callCount(), less the skipped calls the listing
                          // meets
};

// Adds up every one of today's calls into `totals` and counts the calls of
// `listing`, which both bulletins print.
void computeDayTotals(const CallTable& table, const Listing& listing,
                      DayTotals& totals);

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_DAY_TOTALS_H_
