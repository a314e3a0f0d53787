// Classifying the lines of the caller log from marks of where keywords may
// start, set by one pass over each buffer of the log.
#ifndef VEXTREL_CALLS_KEYWORD_MARKS_H_
#define VEXTREL_CALLS_KEYWORD_MARKS_H_

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>

#include "calls/line_kind.h"
#include "text/byte_marks.h"
#include "text/line_reader.h"

namespace vextrel {

// Marks the places of `bytes` where a keyword starts, each with the kind of
// its keyword. The marker of a caller log's reader.
void markKeywordPlaces(std::string_view bytes, ReaderMarks& marks);

// classifyLine(line) for the line that `log`, whose buffers are marked by
// markKeywordPlaces, has just read. Inline: it runs for each line.
inline LineClass classifyLogLine(std::string_view line,
                                 const LineReader& log) {
  const std::string_view buffer = log.bufferBytes();
  const std::less<const char*> before;
  if (before(line.data(), buffer.data()) ||
      before(buffer.data() + buffer.size(), line.data() + line.size())) {
    return classifyLine(line);
  }
  if (isSeparatorLine(line)) return {LineKind::kSeparator, 0};
  // A keyword of the buffer that starts in a line which is a view of it
  // ends in the line too, as no keyword holds a CR.
  const ByteMarks& places = log.bufferMarks().places;
  const std::uint8_t* kinds = log.bufferMarks().values.data();
  const std::size_t offset =
      static_cast<std::size_t>(line.data() - buffer.data());
  LineClass found;
  if (line.size() <= 64) {
    for (std::uint64_t near = places.window(offset, line.size()); near != 0;
         near &= near - 1) {
      const std::size_t place = std::countr_zero(near);
      keepKeyword(static_cast<LineKind>(kinds[offset + place]), place, found);
    }
    return found;
  }
  const std::size_t end = offset + line.size();
  for (std::size_t place = places.next(offset, end); place < end;
       place = places.next(place + 1, end)) {
    keepKeyword(static_cast<LineKind>(kinds[place]), place - offset, found);
  }
  return found;
}

}  // namespace vextrel

#endif  // VEXTREL_CALLS_KEYWORD_MARKS_H_
