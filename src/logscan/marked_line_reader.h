// Reading a large text file line by line, by the rules of text/line_rules.h,
// from buffers marked in one pass each: a usual line is found from the marks
// of its line end and handed out as a view of the buffer, and the marks that
// the reader's caller asks for are kept beside the buffer's bytes.
#ifndef VEXTREL_LOGSCAN_MARKED_LINE_READER_H_
#define VEXTREL_LOGSCAN_MARKED_LINE_READER_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_stream.h"
#include "logscan/byte_marks.h"
#include "logscan/marked_buffer.h"
#include "logscan/reading.h"
#include "text/line_rules.h"
#include "text/text.h"

namespace vextrel {

class ReadAhead;

class MarkedLineReader {
 public:
  // Whether the source is read between lines or ahead, on threads of its
  // own.
  using Reading = vextrel::Reading;

  // What the reader marks on its buffers for its caller, beyond the line
  // ends: each marker that is set.
  struct Markers {
    // The stops of each buffer, marked as it is read: ahead of the reader,
    // on another thread, when the file is read ahead.
    BufferMarker stops;
    // The places of a buffer, marked on the reader's own thread when the
    // caller first asks for them (bufferPlaces), and from then on ahead of
    // the reader too, with the stops, when the file is read ahead.
    BufferMarker places;
  };

  // Reads from `source` through a buffer of `bufferSize` bytes, marked by
  // `markers`.
  explicit MarkedLineReader(ByteSource& source,
                            std::size_t bufferSize = kLargeFileBufferSize,
                            Reading reading = Reading::kInLine,
                            Markers markers = {});
  // Stops the threads that read ahead, if any.
  ~MarkedLineReader();
  MarkedLineReader(const MarkedLineReader&) = delete;
  MarkedLineReader& operator=(const MarkedLineReader&) = delete;

  // True when no byte is left before the end of the file or a Ctrl-Z.
  bool endOfFile() { return position_ == limit_ && !fill(); }

  // A line as it is read, and where it stands in the buffer.
  struct Line {
    // The line without its line end, valid until the next call.
    std::string_view text;
    // The position of its first byte in the buffer that the reader holds
    // now, or kCopied for a line that is no view of the buffer.
    std::size_t offset;
  };
  static constexpr std::size_t kCopied = ~std::size_t{0};

  // The next line. At the end already: "Input past end of file"; a line of
  // kMaxTextLength bytes or more: "Illegal function call".
  Line readLine(const Where& where = Where::current()) {
    // The usual line: ended by a CR in the buffer, with no zero byte and no
    // LF right before the CR, which would make it data.
    const std::size_t end = endOfFile() ? kNoUsualLine : usualLineEnd();
    if (end == kNoUsualLine) return {readLineByteByByte(where), kCopied};
    const Line line{{buffer_.bytes.data() + position_, end - position_},
                    position_};
    position_ = end + 1;
    skipLineFeed();
    return line;
  }

  // Reads the lines that the buffer's marks alone tell apart, up to the
  // last that ends before the buffer's last byte, as readLine() would read
  // them, and hands them to `visitLines(count, end)` at once: `end` is the
  // position of the last one's CR, `count` how many marks of `alongside`,
  // marks of the same buffer, stand before the first. The others are left
  // to readLine(). Inline: it takes most lines of a large file, which its
  // caller tells from marks alone. True when it read any.
  template <typename VisitLines>
  bool readPlainLines(const ByteMarks& alongside, VisitLines visitLines);

  // The CR that ends the line of `position`, a position of the lines that
  // readPlainLines() is reading: for its `visitLines`.
  std::size_t plainLineEnd(std::size_t position) const {
    return buffer_.lineEnds.next(position, limit_);
  }

  // Whether the line of `position`, a position of the lines that
  // readPlainLines() is reading, holds the `count` bytes from `position` on,
  // at most 64: for its `visitLines`.
  bool plainLineHolds(std::size_t position, std::size_t count) const {
    return buffer_.lineEnds.window(position, count) == 0;
  }

  // The bytes of the buffer from `from` to `to`.
  std::string_view plainBytes(std::size_t from, std::size_t to) const {
    return {buffer_.bytes.data() + from, to - from};
  }

  // The line, as readLine() would give it, that holds `position`, a
  // position of the lines that readPlainLines() is reading, which is not a
  // CR or the LF after one: for its `visitLines`.
  Line plainLineAt(std::size_t position) const {
    const char* bytes = buffer_.bytes.data();
    const std::size_t end = buffer_.lineEnds.next(position, limit_);
    const std::size_t before = buffer_.lineEnds.last(plainStart_, position);
    const std::size_t start =
        before == position
            ? plainStart_
            : before + 1 + (bytes[before + 1] == kLineFeed ? 1 : 0);
    return {{bytes + start, end - start}, start};
  }

  // Passes over the lines before the next one that holds a stop of
  // nextStop(), as far as the buffer's marks alone tell its lines apart,
  // for a caller to whom those lines are of no use. True when it passed
  // over any; it never passes the end of the file or a line readLine would
  // end the run at.
  bool passLinesBeforeStop();

  // From now on the caller passes over no more lines, so the buffers read
  // after this are not marked with stops, and passLinesBeforeStop() passes
  // over nothing.
  void endPassing();

  // The first stop that the stop marker marked on the buffer at or after
  // `from` and before `limit`, else `limit`.
  std::size_t nextStop(std::size_t from, std::size_t limit) const {
    return buffer_.stopsMarked ? buffer_.marks.stops.next(from, limit) : limit;
  }

  // How many threads read the source ahead of the reader: none when it is
  // read in line.
  int readingThreads() const;

  // Whether the place marker marked the buffer's places already.
  bool placesMarked() const { return buffer_.placesMarked; }

  // The places and their values that the place marker marks on the
  // buffer, marked now unless they were before.
  const ReaderMarks& bufferPlaces() {
    if (!buffer_.placesMarked) markPlaces();
    return buffer_.marks;
  }

 private:
  static constexpr std::size_t kNoUsualLine = kCopied;

  // Where the CR that ends the next line stands when the line is a usual
  // one, else kNoUsualLine.
  std::size_t usualLineEnd() {
    if (nextZero_ < position_) findNextZero();
    const std::size_t end = buffer_.lineEnds.next(position_, nextZero_);
    if (end == nextZero_ ||
        end - position_ >= static_cast<std::size_t>(kMaxTextLength) ||
        (end != position_ && buffer_.bytes[end - 1] == '\n')) {
      return kNoUsualLine;
    }
    return end;
  }

  // Marks the places of the buffer with the place marker, and asks the
  // threads that read ahead, if any, to mark those of the next buffers.
  void markPlaces();

  // Moves nextZero_ to the first zero byte at or after position_.
  void findNextZero();

  // Refills the buffer once it is used up, at least one byte; false at the
  // end of the file.
  bool fill();

  // The next line byte by byte, for a line that holds a zero byte or a CR
  // that is data, or that goes on past the buffer.
  std::string_view readLineByteByByte(const Where& where);

  // Consumes the LF that may follow the line-ending CR just read.
  void skipLineFeed() {
    if (position_ == limit_) {
      lineFeedPending_ = true;
    } else if (buffer_.bytes[position_] == '\n') {
      ++position_;
    }
  }

  ByteSource& source_;
  const Markers markers_;
  MarkedBuffer buffer_;
  // Null when the source is read in line.
  std::unique_ptr<ReadAhead> readAhead_;
  std::size_t position_ = 0;
  std::size_t limit_ = 0;
  // Where the lines that readPlainLines() reads, or read last, begin.
  std::size_t plainStart_ = 0;
  // The first zero byte in the buffer at or after position_, or limit_;
  // behind position_ once the reader has moved past it.
  std::size_t nextZero_ = 0;
  bool ended_ = false;
  // endPassing() was not called.
  bool passing_ = true;
  // The buffer ended right after a line-ending CR: an LF that starts the
  // next buffer still belongs to that line end.
  bool lineFeedPending_ = false;
  // The line being read when it cannot be a view of the buffer.
  std::string line_;
};

template <typename VisitLines>
bool MarkedLineReader::readPlainLines(const ByteMarks& alongside,
                                      VisitLines visitLines) {
  // Before the plain end every CR ends a line and no line holds a zero
  // byte or runs too long: each line is the bytes up to its CR, after the
  // LF that may follow the CR before it. The line whose CR is the buffer's
  // last byte is left to readLine, which knows whether an LF follows.
  const std::size_t readEnd =
      std::min(std::min(buffer_.plainEnd, limit_), limit_ - 1);
  if (position_ >= readEnd) return false;
  const std::size_t lastEnd = buffer_.lineEnds.last(position_, readEnd);
  if (lastEnd == readEnd) return false;
  plainStart_ = position_;
  visitLines(alongside.countBefore(position_), lastEnd);
  position_ = lastEnd + 1;
  skipLineFeed();
  return true;
}

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_MARKED_LINE_READER_H_
