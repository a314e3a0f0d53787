// The two bulletin files, written from the same lines of the layout: the
// plain bulletin, outputBase + ".BBS", in code page 437, and the colour
// bulletin, outputBase + ".ANS", the same lines with ANSI colour sequences.
#ifndef VEXTREL_BULLETIN_BULLETIN_FILES_H_
#define VEXTREL_BULLETIN_BULLETIN_FILES_H_

#include "bulletin/day_totals.h"
#include "bulletin/layout.h"
#include "bulletin/palette.h"

namespace vextrel {

// Writes the plain bulletin.
void writePlainBulletin(const BulletinData& data, const DayTotals& totals);

// Writes the colour bulletin in the colours of `palette`.
void writeColourBulletin(const BulletinData& data, const Palette& palette,
                         const DayTotals& totals);

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_BULLETIN_FILES_H_
