// The fast reader of the caller log: what the scan of the log needs of it,
// and nothing of how it is made fast. Each line comes with its kind and the
// place of its keyword, and the lines that the scan has no use for before
// today's first call can be passed over many at once. The lines are those of
// a text file (text/line_rules.h), the failures those of reading one. The
// reader of marked buffers it is made of is a private member, so that a
// line is read without a call to another file; its threads stay out of
// sight in logscan/read_ahead.h.
#ifndef VEXTREL_LOGSCAN_CALLER_LOG_READER_H_
#define VEXTREL_LOGSCAN_CALLER_LOG_READER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_stream.h"
#include "base/where.h"
#include "logscan/keyword_marks.h"
#include "logscan/line_kind.h"
#include "logscan/marked_line_reader.h"
#include "logscan/reading.h"

namespace vextrel {

// A line of the caller log.
struct LogLine {
  std::string_view text;  // without its line end; valid until the next read
  LineClass lineClass;    // classifyLine(text)
};

class CallerLogReader {
 public:
  // The buffer size a run reads the caller log with.
  static constexpr std::size_t kDefaultBufferSize = kLargeFileBufferSize;

  // Whether the log is read between lines or ahead, on threads of its own.
  using Reading = vextrel::Reading;

  // How a log of `size` bytes is best read.
  static Reading readingFor(std::uint64_t size);

  // Reads `log` through buffers of `bufferSize` bytes. The source is read
  // on other threads when `reading` is kAhead (base/byte_stream.h).
  explicit CallerLogReader(ByteSource& log,
                           std::size_t bufferSize = kDefaultBufferSize,
                           Reading reading = Reading::kInLine)
      : reader_(log, bufferSize, reading, callerLogMarkers()) {}

  // How many threads read the log ahead of the reader: none when it is
  // read in line, or the host started none.
  int readingThreads() const { return reader_.readingThreads(); }

  // True when no byte is left before the end of the file or a Ctrl-Z.
  bool endOfFile() { return reader_.endOfFile(); }

  // The next line. At the end already: "Input past end of file"; a line of
  // kMaxTextLength bytes or more: "Illegal function call".
  LogLine readLine(const Where& where = Where::current()) {
    const MarkedLineReader::Line line = reader_.readLine(where);
    return {line.text, classifyLogLine(line, reader_)};
  }

  // A logon or logoff line that readPlainLines() hands on: the scan reads
  // the fields after the keyword of each, and the whole line of a few.
  class PlainFieldLine {
   public:
    PlainFieldLine(const MarkedLineReader& reader, std::size_t place,
                   LineKind kind)
        : reader_(reader), place_(place), kind_(kind) {}

    LineKind kind() const { return kind_; }

    // The bytes from the keyword to the end of the line.
    std::string_view fromKeyword() const {
      return reader_.plainBytes(place_, reader_.plainLineEnd(place_));
    }

    // The whole line, as readLine() would give it.
    LogLine whole() const {
      const MarkedLineReader::Line line = reader_.plainLineAt(place_);
      return {line.text, {kind_, static_cast<long>(place_ - line.offset) + 1}};
    }

   private:
    const MarkedLineReader& reader_;
    std::size_t place_;
    LineKind kind_;
  };

  // Reads the lines of the buffer that its marks alone tell apart, in
  // order, as readLine() would give them, and hands on those that hold a
  // keyword: a logon or a logoff line, whose fields matter, to
  // `visitLine(line)` as a PlainFieldLine, and of any other only its kind,
  // to `visitKind(kind)`. A line without a keyword, a separator line among
  // them, means nothing to the scan and is passed over. readLine() reads
  // the lines left. True when it read any. Inline: it is the loop over most
  // lines of the log, which goes from keyword to keyword.
  template <typename VisitLine, typename VisitKind>
  bool readPlainLines(VisitLine visitLine, VisitKind visitKind) {
    const ReaderMarks& places = reader_.bufferPlaces();
    const std::uint32_t* values = places.values.data();
    // Each line holds one place at most, that of its kind's keyword; the
    // places and kinds are taken from their values, in order, up to the
    // first past the lines.
    return reader_.readPlainLines(
        places.places, [&](std::size_t count, std::size_t end) {
          for (std::uint32_t value = values[count]; placeOfValue(value) < end;
               value = values[++count]) {
            const LineKind kind = kindOfValue(value);
            if (kind != LineKind::kLogon && kind != LineKind::kLogoff) {
              visitKind(kind);
              continue;
            }
            visitLine(PlainFieldLine(reader_, placeOfValue(value), kind));
          }
        });
  }

  // Passes over lines up to the next logon line whose date is not that of
  // the logon line before it, as far as the reader can tell them apart at
  // once; true when it passed over any. It never passes the end of the file,
  // a logon line of a new date, or a line that readLine would end the run
  // at. For the scan before today's first call, to which only logon lines of
  // a new date matter.
  bool passLinesBeforeNewDate() { return reader_.passLinesBeforeStop(); }

  // From now on the caller passes over no more lines: the reader stops
  // marking what passing over them needs, and passLinesBeforeNewDate()
  // passes over none. For the scan once today's first call is found.
  void endPassing() { reader_.endPassing(); }

 private:
  // The reader of marked buffers, with the caller log's markers.
  MarkedLineReader reader_;
};

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_CALLER_LOG_READER_H_
