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

  // A logon or logoff line of those that readPlainPlaces() hands on: the
  // scan reads the fields after the keyword of each, and the whole line of
  // a few.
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

    // The first `count` bytes from the keyword on, at most 64, when the
    // line holds them all, else null: told at once from the marks of the
    // line ends, without looking for the line's end.
    const char* firstBytes(std::size_t count) const {
      return reader_.plainLineHolds(place_, count)
                 ? reader_.plainBytes(place_, place_).data()
                 : nullptr;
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

  // The lines of a buffer that its marks alone tell apart, as
  // readPlainPlaces() hands them on: of each line that holds a keyword, in
  // order, the value of its keyword place (placeValue). A line without a
  // keyword, a separator line among them, means nothing to the scan and
  // has none; each line holds one place at most, that of its kind's
  // keyword.
  class PlainPlaces {
   public:
    PlainPlaces(const MarkedLineReader& reader, const std::uint32_t* values,
                std::size_t end)
        : reader_(reader),
          values_(values),
          // The values order as their places do, and the first value of a
          // place at `end` is that of the least kind.
          endValue_(placeValue(end, LineKind{})) {}

    // The value of the place `index` places after the first line's, when
    // it is of the lines; else a value of which isOfTheLines() is false.
    std::uint32_t value(std::size_t index) const { return values_[index]; }

    // Whether `value` is that of a place of the lines: the values of the
    // lines' places come first, and then one past them.
    bool isOfTheLines(std::uint32_t value) const { return value < endValue_; }

    // The logon or logoff line of the place of `value`.
    PlainFieldLine line(std::uint32_t value) const {
      return {reader_, placeOfValue(value), kindOfValue(value)};
    }

   private:
    const MarkedLineReader& reader_;
    const std::uint32_t* values_;
    std::uint32_t endValue_;
  };

  // Reads the lines of the buffer that its marks alone tell apart, in
  // order, as readLine() would give them, and hands them on at once to
  // `visit(places)` as PlainPlaces. readLine() reads the lines left. True
  // when it read any. Inline: it takes most lines of the log.
  template <typename Visit>
  bool readPlainPlaces(Visit visit) {
    const ReaderMarks& places = reader_.bufferPlaces();
    const std::uint32_t* values = places.values.data();
    return reader_.readPlainLines(
        places.places, [&](std::size_t count, std::size_t end) {
          visit(PlainPlaces(reader_, values + count, end));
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
