// A buffer of a file's bytes together with the marks a reader needs on them,
// made once per buffer, on whichever thread read it.
#ifndef VEXTREL_TEXT_MARKED_BUFFER_H_
#define VEXTREL_TEXT_MARKED_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "text/byte_marks.h"
#include "text/byte_stream.h"

namespace vextrel {

// What a reader's marker finds in a buffer: the places it marks, and a
// value of its own for each.
struct ReaderMarks {
  ByteMarks places;
  // By position; only those of marked places mean anything.
  std::vector<std::uint8_t> values;
};

// Marks the bytes of a buffer as a reader of a file needs them, beyond the
// line ends. It may run on another thread than the reader's, so it must
// keep no state of its own.
using BufferMarker =
    std::function<void(std::string_view bytes, ReaderMarks& marks)>;

struct MarkedBuffer {
  explicit MarkedBuffer(std::size_t capacity) : bytes(capacity) {}

  // The bytes read, up to a Ctrl-Z.
  std::string_view read() const { return {bytes.data(), size}; }

  std::vector<char> bytes;
  std::size_t size = 0;
  // A Ctrl-Z ended the bytes read, so the file ends there.
  bool endMark = false;
  // The first zero byte, or `size`.
  std::size_t firstZero = 0;
  ByteMarks lineEnds;   // the CRs
  ReaderMarks marks;    // those of the reader's marker
};

// Fills `buffer` with the next bytes of `source`, none at the end.
void readIntoBuffer(ByteSource& source, MarkedBuffer& buffer);

// Marks the bytes read into `buffer`: its first zero byte, its line ends,
// and what `marker` marks, when it is set.
void markBuffer(const BufferMarker& marker, MarkedBuffer& buffer);

}  // namespace vextrel

#endif  // VEXTREL_TEXT_MARKED_BUFFER_H_
