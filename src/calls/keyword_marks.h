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

class KeywordMarks {
 public:
  // classifyLine(line) for the line that `log` has just read.
  LineClass classify(std::string_view line, const LineReader& log);

 private:
  // Marks the places of `bytes` where a keyword may start: those that hold
  // the first two bytes of one.
  void markPlaces(std::string_view bytes);

  // The refill of the log whose buffer the marks are of.
  std::uint64_t refills_ = 0;
  std::string_view buffer_;
  ByteMarks places_;
};

// Inline: it runs once for each line of the log.
inline LineClass KeywordMarks::classify(std::string_view line,
                                        const LineReader& log) {
  if (log.refills() != refills_) {
    refills_ = log.refills();
    buffer_ = log.bufferBytes();
    markPlaces(buffer_);
  }
  const std::less<const char*> before;
  const char* bufferEnd = buffer_.data() + buffer_.size();
  if (before(line.data(), buffer_.data()) ||
      before(bufferEnd, line.data() + line.size())) {
    return classifyLine(line);
  }
  if (isSeparatorLine(line)) return {LineKind::kSeparator, 0};
  const std::size_t offset =
      static_cast<std::size_t>(line.data() - buffer_.data());
  LineClass found;
  if (line.size() <= 64) {
    for (std::uint64_t places = places_.window(offset, line.size());
         places != 0; places &= places - 1) {
      const std::size_t place = std::countr_zero(places);
      keepKeyword(keywordAt(line, place), place, found);
    }
    return found;
  }
  const std::size_t end = offset + line.size();
  for (std::size_t place = places_.next(offset, end); place < end;
       place = places_.next(place + 1, end)) {
    keepKeyword(keywordAt(line, place - offset), place - offset, found);
  }
  return found;
}

}  // namespace vextrel

#endif  // VEXTREL_CALLS_KEYWORD_MARKS_H_
