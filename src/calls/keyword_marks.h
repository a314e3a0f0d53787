// Classifying the lines of the caller log from marks of where keywords may
// start, set by one pass over each buffer of the log.
#ifndef VEXTREL_CALLS_KEYWORD_MARKS_H_
#define VEXTREL_CALLS_KEYWORD_MARKS_H_

#include <cstdint>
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

}  // namespace vextrel

#endif  // VEXTREL_CALLS_KEYWORD_MARKS_H_
