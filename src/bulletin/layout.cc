#include "bulletin/layout.h"

#include <cstddef>
#include <initializer_list>

#include "calls/call_record.h"
#include "text/number_text.h"
#include "text/rounding.h"
#include "text/text.h"

namespace vextrel {
namespace {

// Every rule and blank line is this wide, and the title is centred on it.
constexpr long kLineWidth = 78;

// Names and cities are cut to this many characters.
constexpr long kNameLength = 20;

// Code page 437 box-drawing characters.
constexpr std::string_view kHorizontalLine = "\xC4";
constexpr std::string_view kUpperLeftCorner = "\xDA";
constexpr std::string_view kUpperRightCorner = "\xBF";

constexpr std::string_view kColumnHeader =
    "Caller               Calling From         Call Calls  Time  DLs  ULs"
    "  Msgs U C ";
constexpr std::string_view kCreditLine = "Vextrl v2.0";

// `parts` joined in order.
Text join(std::initializer_list<std::string_view> parts) {
  Text joined;
  for (std::string_view part : parts) joined = joinText(joined, part);
  return joined;
}

// A whole line of blanks; the blanks of the columns are taken from it.
constexpr std::string_view kBlankLine =
    "                                       "
    "                                       ";
static_assert(kBlankLine.size() == kLineWidth);

// The blanks that fill `text` out to `width`, at most kLineWidth; none for
// a text that wide or wider, which is then written whole.
std::string_view fillingBlanks(long width, std::string_view text) {
  const long length = static_cast<long>(text.size());
  return length < width
             ? kBlankLine.substr(0, static_cast<std::size_t>(width - length))
             : std::string_view();
}

// Writes `value` right-aligned in `width` columns.
void writeRightAligned(BulletinOutput& out, float value, long width) {
  const NumberText number(value);
  out.writeText(fillingBlanks(width, number.view()));
  out.writeText(number.view());
}

// Writes a name or city cut to 20 characters and followed by blanks up to
// 21.
void writeNameColumn(BulletinOutput& out, std::string_view text) {
  const std::string_view cut = text.substr(0, kNameLength);
  out.writeText(cut);
  out.writeText(fillingBlanks(kNameLength + 1, cut));
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The century put before the log's two year digits: 20 for "00" to "79",
// 19 for every other text, also an empty or malformed one.
std::string_view centuryBefore(std::string_view yearDigits) {
  const bool twoDigits = yearDigits.size() == 2 &&
                         isDecimalDigit(yearDigits[0]) &&
                         isDecimalDigit(yearDigits[1]);
  return twoDigits && yearDigits < "80" ? ",20" : ",19";
}

// A line of `text` preceded by `colour`.
void writeColouredLine(BulletinOutput& out, std::string_view colour,
                       std::string_view text) {
  out.writeColour(colour);
  out.writeLine(text);
}

void writeRule(BulletinOutput& out, const Palette& palette) {
  writeColouredLine(out, palette.blue, repeatChar(kLineWidth, kHorizontalLine));
}

void writeBlankLine(BulletinOutput& out) { out.writeLine(kBlankLine); }

void writeTitle(BulletinOutput& out, const BulletinData& data,
                const Palette& palette) {
  const Text indent =
      spaces(titleIndent(titleWidth(data.boardName, data.listing)));
  out.writeText(indent);
  out.writeColour(palette.cyan);
  out.writeText(data.boardName);
  out.writeColour(palette.white);
  if (data.listing.listsAllCalls()) {
    out.writeLine(
        joinText(" presents WHO CALLED TODAY for ", titleDate(data.logDate)));
  } else {
    out.writeText(" presents LAST ");
    out.writeText(data.listing.lastCallers());
    out.writeLine(joinText(" CALLERS for ", titleDate(data.logDate)));
  }
}

// The line that boxes the five counter columns under "Todays Totals".
void writeBoxLine(BulletinOutput& out, const Palette& palette) {
  const Text sixLines = repeatChar(6, kHorizontalLine);
  out.writeColour(palette.yellow);
  out.writeText(
      join({spaces(42), "Last ", kUpperLeftCorner, sixLines, "Todays Totals"}));
  out.writeLine(join({sixLines, kUpperRightCorner, " N D "}));
}

// A call's row, written piece by piece as no piece of it needs joining:
// a run writes thousands.
void writeRow(BulletinOutput& out, const CallRecord& call,
              const Palette& palette) {
  out.writeColour(palette.cyan);
  writeNameColumn(out, call.name);
  writeNameColumn(out, call.city);
  out.writeText(call.logonTime);
  writeRightAligned(out, call.callsToday, 5);
  writeRightAligned(out, call.minutesOnline, 6);
  writeRightAligned(out, call.downloads, 5);
  writeRightAligned(out, call.uploads, 5);
  writeRightAligned(out, call.messages, 6);
  out.writeText(" ");
  out.writeColour(palette.white);
  out.writeText(call.newUserFlag);
  out.writeText(" ");
  out.writeColour(palette.red);
  out.writeLine(call.dropFlag);
}

// The rows of the listed calls, oldest first; a skipped call gets none. A
// lastCallers that did not parse ends the run here, once the lines above
// have reached the file: a disk too full for them fails first.
void writeListing(BulletinOutput& out, const BulletinData& data,
                  const Palette& palette) {
  const Listing& listing = data.listing;
  if (listing.failsAtCount()) out.flush();
  const std::size_t steps = listing.steps();
  for (std::size_t step = 0; step < steps; ++step) {
    const CallRecord& call = data.table.slot(listing.slot(step));
    if (!isSkippedCall(call)) writeRow(out, call, palette);
  }
}

void writeActivityLine(BulletinOutput& out, const LogDate& date,
                       const Palette& palette, const DayTotals& totals) {
  out.writeColour(palette.green);
  out.writeText(join({"Activity for ", date.monthDigits, "/", date.dayDigits,
                      "/", date.yearDigits, " includes",
                      printedNumber(totals.listedCalls), "call(s) for"}));
  out.writeLine(join({printedNumber(totals.hours), "hour(s) and",
                      printedNumber(totals.minutes), "minute(s)"}));
}

// One labelled total, right-aligned in 3 columns and followed by a blank.
void writeTotalsField(BulletinOutput& out, const Palette& palette,
                      std::string_view label, float value) {
  out.writeColour(palette.yellow);
  out.writeText(label);
  out.writeColour(palette.white);
  out.writeText(fillingBlanks(3, NumberText(value).view()));
  out.writeText(printedNumber(value));
}

void writeTotalsLine(BulletinOutput& out, const Palette& palette,
                     const DayTotals& totals) {
  writeTotalsField(out, palette, "Downloads:", totals.totalDownloads);
  writeTotalsField(out, palette, "  Uploads:", totals.totalUploads);
  writeTotalsField(out, palette, "  Messages:", totals.totalMessages);
  writeTotalsField(out, palette, "  New Users:", totals.totalNewUsers);
  writeTotalsField(out, palette, "  Drop Carriers:", totals.totalCarrierDrops);
  out.writeLine("");
}

}  // namespace

Text titleDate(const LogDate& date) {
  return join({date.monthName, " ", date.dayDigits,
               centuryBefore(date.yearDigits), date.yearDigits});
}

long titleWidth(std::string_view boardName, const Listing& listing) {
  const long nameLength = static_cast<long>(boardName.size());
  if (listing.listsAllCalls()) return nameLength + 42;
  return nameLength +
         static_cast<long>(trimLeading(listing.lastCallers()).size()) + 39;
}

long titleIndent(long titleWidth) {
  if (titleWidth > kLineWidth) return 0;
  return roundHalfEven(static_cast<double>(kLineWidth - titleWidth) / 2);
}

void writeBulletin(BulletinOutput& out, const BulletinData& data,
                   const Palette& palette, const DayTotals& totals) {
  writeColouredLine(out, palette.white, data.settings.headerLine);
  writeRule(out, palette);
  writeTitle(out, data, palette);
  writeBlankLine(out);
  writeBoxLine(out, palette);
  writeColouredLine(out, palette.yellow, kColumnHeader);
  writeRule(out, palette);
  writeListing(out, data, palette);
  writeBlankLine(out);
  writeActivityLine(out, data.logDate, palette, totals);
  writeRule(out, palette);
  writeTotalsLine(out, palette, totals);
  writeRule(out, palette);
  writeColouredLine(out, palette.grey, kCreditLine);
  writeColouredLine(out, palette.white, data.settings.footerLine);
}

}  // namespace vextrel
