// A buffer of a file's bytes together with the marks a reader needs on them,
// made once per buffer, on whichever thread read it.
#ifndef VEXTREL_LOGSCAN_MARKED_BUFFER_H_
#define VEXTREL_LOGSCAN_MARKED_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/byte_stream.h"
#include "logscan/byte_block.h"
#include "logscan/byte_marks.h"

namespace vextrel {

// What a reader's markers find in a buffer: places, a value of their own
// for each, and stops.
struct ReaderMarks {
  ByteMarks places;
  // The value of each marked place, in the order of the places, and after
  // them values that mean nothing: a reader that goes from place to place
  // finds them side by side, a few bytes for a whole buffer, rather than
  // one in each stretch of it. Room for one in every eight bytes of the
  // buffer is kept from the start.
  std::vector<std::uint32_t> values;
  // Places whose lines the reader must not pass over unread
  // (MarkedLineReader::passLinesBeforeStop): the marker that markBuffer is
  // given marks them on every buffer; none without one.
  ByteMarks stops;
};

// Marks the bytes of a buffer as a reader of a file needs them, beyond the
// line ends, which `lineEnds` marks already. It may run on another thread
// than the reader's, so it must keep no state of its own.
using BufferMarker = std::function<void(
    std::string_view bytes, const ByteMarks& lineEnds, ReaderMarks& marks)>;

struct MarkedBuffer {
  // Room for `capacity` bytes and all their marks, so that reading into the
  // buffer and marking it never ask for memory: what a reader needs it has
  // from the start, or never.
  explicit MarkedBuffer(std::size_t capacity);

  // The bytes read, up to a Ctrl-Z.
  std::string_view read() const { return {bytes.data(), size}; }

  std::vector<char> bytes;
  std::size_t size = 0;
  // A Ctrl-Z ended the bytes read, so the file ends there.
  bool endMark = false;
  // The reading left the search for a Ctrl-Z to markBuffer, which cuts the
  // bytes read at the first one, as the reading would have: the pass that
  // marks the line ends looks at every byte anyway.
  bool endMarkUnsought = false;
  // The first zero byte, or `size`.
  std::size_t firstZero = 0;
  ByteMarks lineEnds;  // the CRs
  // The bytes before it hold no zero byte, no CR that may be data (one
  // right after an LF that no CR LF holds), and no run without a CR long
  // enough for a line too long to read: every CR there ends a line, and
  // every line there is one readLine reads as it stands.
  std::size_t plainEnd = 0;
  ReaderMarks marks;  // those of the reader's markers
  // The stop marker marked `marks.stops`; without one the buffer has no
  // stops, whatever the stop marks hold.
  bool stopsMarked = false;
  // The place marker marked `marks` (markPlaces).
  bool placesMarked = false;
};

// Fills `buffer` with the next bytes of `source`, none at the end.
void readIntoBuffer(ByteSource& source, MarkedBuffer& buffer);

// readIntoBuffer, but for a buffer that is marked (markBuffer) before the
// source is read again, which cuts the bytes at a Ctrl-Z: a search of its
// own fewer.
void readIntoBufferToMark(ByteSource& source, MarkedBuffer& buffer);

// Marks the bytes read into `buffer`: its first zero byte, its line ends,
// where its plain bytes end, and what `marker` marks, when it is set; first
// cuts them at a Ctrl-Z, with endMark, where the reading left that to it.
void markBuffer(const BufferMarker& marker, MarkedBuffer& buffer);

// markBuffer through blocks of `width`, one of hostBlockWidths(): each
// width marks alike, which the tests check.
void markBufferWith(BlockWidth width, const BufferMarker& marker,
                    MarkedBuffer& buffer);

// Marks the places of `buffer`, which markBuffer marked, with `marker`,
// when it is set.
void markPlaces(const BufferMarker& marker, MarkedBuffer& buffer);

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_MARKED_BUFFER_H_
