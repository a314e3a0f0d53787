// The one definition of the bulletin layout, shared by both bulletins: the
// plain one is this layout with an empty palette, the colour one with the
// colour palette.
#ifndef VEXTREL_BULLETIN_LAYOUT_H_
#define VEXTREL_BULLETIN_LAYOUT_H_

#include <string_view>

#include "bulletin/bulletin_output.h"
#include "bulletin/day_totals.h"
#include "bulletin/listing.h"
#include "bulletin/palette.h"
#include "calls/call_table.h"
#include "calls/log_date.h"
#include "text/text.h"

namespace vextrel {

// The settings file's lines that a bulletin uses, as written there.
struct BulletinSettings {
  Text outputBase;  // put before ".BBS" and ".ANS"
  Text headerLine;  // the first line
  Text footerLine;  // the last line
};

// What a bulletin is made from.
struct BulletinData {
  const BulletinSettings& settings;
  std::string_view boardName;
  const LogDate& logDate;
  const CallTable& table;
  Listing listing;  // the table's calls that lastCallers lists
};

// The width counted for centring the title: the board name plus 42 in the
// all-calls form, plus the trimmed lastCallers and 39 in the last-N form.
long titleWidth(std::string_view boardName, const Listing& listing);

// The blanks before the title for a title of `titleWidth`: the title centred
// on 78 columns, halves going to the even neighbour; none for a title of 79
// columns or more, which is written whole.
long titleIndent(long titleWidth);

// The date that ends the title, "Mar 15,1995".
Text titleDate(const LogDate& date);

// Writes every line of a bulletin to `out` in `palette`'s colours.
void writeBulletin(BulletinOutput& out, const BulletinData& data,
                   const Palette& palette, const DayTotals& totals);

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_LAYOUT_H_
