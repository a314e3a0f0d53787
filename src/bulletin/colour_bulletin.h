// The colour bulletin, outputBase + ".ANS": the plain bulletin's lines with
// ANSI colour sequences.
#ifndef VEXTREL_BULLETIN_COLOUR_BULLETIN_H_
#define VEXTREL_BULLETIN_COLOUR_BULLETIN_H_

#include "bulletin/layout.h"

namespace vextrel {

// Writes the colour bulletin; prints listedCalls as the plain one left it.
void writeColourBulletin(const BulletinData& data, const Palette& palette,
                         DayTotals& totals);

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_COLOUR_BULLETIN_H_
