// Classifying the lines of the caller log from marks of where keywords may
// start, set by one pass over each buffer of the log.
#ifndef VEXTREL_LOGSCAN_KEYWORD_MARKS_H_
#define VEXTREL_LOGSCAN_KEYWORD_MARKS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "logscan/byte_block.h"
#include "logscan/byte_marks.h"
#include "logscan/line_kind.h"
#include "logscan/marked_line_reader.h"

namespace vextrel {

// Marks as stops the places of `bytes` where the logon keyword starts,
// except in a line whose first logon keyword is followed by the same date
// as the first one of the line before it that has one: the stop marker of
// a caller log's reader. Before today's first call only the logon lines
// matter, and a logon line of the same date as the one before it changes
// nothing, so the scan passes over the lines up to the next stop. Where a
// line has stops, its first logon keyword is one of them.
void markLogonStops(std::string_view bytes, const ByteMarks& lineEnds,
                    ReaderMarks& marks);

// Marks the places of `bytes` where a keyword starts, each with the kind of
// its keyword, but of the places before each CR of `lineEnds` (after the
// CR before it) only the one that tells the kind of a line that holds them:
// the first keyword of the kind that comes first. A line is made of whole
// runs of bytes up to a CR, and the kind that comes first in it is the one
// that comes first of those runs' kinds, so the places left tell any line
// as all of them would, and most lines of the log hold one place or none.
// The value of each place kept is placeValue() of the place and its kind,
// and after the last one stands kNoMorePlaces. The place marker of a caller
// log's reader.
void markKeywordPlaces(std::string_view bytes, const ByteMarks& lineEnds,
                       ReaderMarks& marks);

// The value of a kept place: the place and the kind of its keyword, so
// that a reader finds both in one stream, without the place marks. For
// buffers of fewer than 2^28 bytes, far more than a reader's.
constexpr std::uint32_t placeValue(std::size_t place, LineKind kind) {
  return static_cast<std::uint32_t>(place << 4 |
                                    static_cast<std::size_t>(kind));
}
constexpr std::size_t placeOfValue(std::uint32_t value) { return value >> 4; }
constexpr LineKind kindOfValue(std::uint32_t value) {
  return static_cast<LineKind>(value & 0x0F);
}
static_assert(static_cast<unsigned>(LineKind::kIgnored) < 16);
static_assert(kLargeFileBufferSize < (std::size_t{1} << 28));

// The value after the last place kept, which stands past every place.
inline constexpr std::uint32_t kNoMorePlaces = ~std::uint32_t{0};

// markLogonStops and markKeywordPlaces through blocks of `width`, one of
// hostBlockWidths(): each width marks alike, which the tests check.
void markLogonStopsWith(BlockWidth width, std::string_view bytes,
                        const ByteMarks& lineEnds, ReaderMarks& marks);
void markKeywordPlacesWith(BlockWidth width, std::string_view bytes,
                           const ByteMarks& lineEnds, ReaderMarks& marks);

// The markers of a caller log's reader.
inline MarkedLineReader::Markers callerLogMarkers() {
  return {markLogonStops, markKeywordPlaces};
}

// classifyLine of `line`, a view of a buffer at `offset` whose places
// `marks` holds, marked by callerLogMarkers. A keyword of the buffer that
// starts in a line which is a view of it ends in the line too, as no
// keyword holds a CR, so the places tell the line alone. Inline: it runs
// for each line.
inline LineClass classifyMarkedLine(std::string_view line, std::size_t offset,
                                    const ReaderMarks& marks) {
  if (isSeparatorLine(line)) return {LineKind::kSeparator, 0};
  // A line holds the few places that tell its runs, whose keywords are
  // told again from its bytes.
  LineClass found;
  const std::size_t end = offset + line.size();
  for (std::size_t place = marks.places.next(offset, end); place < end;
       place = marks.places.next(place + 1, end)) {
    keepKeyword(keywordAt(line, place - offset), place - offset, found);
  }
  return found;
}

// classifyLine of `read`, the line that `log`, whose buffers are marked by
// callerLogMarkers, has just read. Inline: it runs for each line.
inline LineClass classifyLogLine(const MarkedLineReader::Line& read,
                                 MarkedLineReader& log) {
  const std::string_view line = read.text;
  if (read.offset == MarkedLineReader::kCopied) return classifyLine(line);
  // The logon keyword comes before all others, and the first one of a line
  // with stops is a stop, so such a logon line is told by its stops alone,
  // and the places of its buffer need not be marked. Where they are
  // marked, they hold the logon keywords too.
  const std::size_t offset = read.offset;
  if (!log.placesMarked() && !isSeparatorLine(line)) {
    const std::size_t end = offset + line.size();
    const std::size_t logon = log.nextStop(offset, end);
    if (logon < end) {
      return {LineKind::kLogon, static_cast<long>(logon - offset) + 1};
    }
  }
  return classifyMarkedLine(line, offset, log.bufferPlaces());
}

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_KEYWORD_MARKS_H_
