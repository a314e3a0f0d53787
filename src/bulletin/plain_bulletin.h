// The plain bulletin, outputBase + ".BBS", in code page 437.
#ifndef VEXTREL_BULLETIN_PLAIN_BULLETIN_H_
#define VEXTREL_BULLETIN_PLAIN_BULLETIN_H_

#include "bulletin/layout.h"

namespace vextrel {

// Writes the plain bulletin and lowers totals.listedCalls for every skipped
// call its listing meets.
void writePlainBulletin(const BulletinData& data, DayTotals& totals);

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_PLAIN_BULLETIN_H_
