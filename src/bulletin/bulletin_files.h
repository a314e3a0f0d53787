// The files of a run, written from the same lines of the layout: the plain
// bulletin, outputBase + ".BBS", in code page 437, the colour bulletin,
// outputBase + ".ANS", the same lines with ANSI colour sequences, and, when
// the board asks for one, its web page, the colour bulletin for a browser.
// Each is written whole and flushed to its temporary; the run's Renewal
// puts them in place together once every file of the run is written.
#ifndef VEXTREL_BULLETIN_BULLETIN_FILES_H_
#define VEXTREL_BULLETIN_BULLETIN_FILES_H_

#include <optional>
#include <string>
#include <string_view>

#include "bulletin/day_totals.h"
#include "bulletin/layout.h"
#include "bulletin/palette.h"
#include "platform/files.h"

namespace vextrel {

// Writes the plain bulletin, to be put in place by `renewal`.
void writePlainBulletin(const BulletinData& data, const DayTotals& totals,
                        Renewal& renewal);

// Writes the colour bulletin in the colours of `palette`, to be put in
// place by `renewal`.
void writeColourBulletin(const BulletinData& data, const Palette& palette,
                         const DayTotals& totals, Renewal& renewal);

// Writes the web page at `pagePath`, a host path or a DOS one as the
// bulletins' paths are, in the colours of `palette`. A new page may be read
// by everyone, as a web server must. It is put in place by `renewal`.
void writeWebPage(std::string_view pagePath, const BulletinData& data,
                  const Palette& palette, const DayTotals& totals,
                  Renewal& renewal);

// Removes the temporaries that runs which are gone left beside the files
// of a run: the bulletins of `outputBase` and the web page at `pagePath`,
// when there is one. It never fails.
void removeAbandonedTemporaries(std::string_view outputBase,
                                const std::optional<std::string>& pagePath);

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_BULLETIN_FILES_H_
