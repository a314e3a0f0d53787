#include "logscan/caller_log_reader.h"

#include "logscan/keyword_marks.h"
#include "logscan/marked_line_reader.h"

namespace vextrel {

// The reader of marked buffers, with the caller log's markers.
class CallerLogReader::Lines {
 public:
  Lines(ByteSource& log, std::size_t bufferSize, Reading reading)
      : reader(log, bufferSize, reading, callerLogMarkers()) {}

  MarkedLineReader reader;
};

CallerLogReader::Reading CallerLogReader::readingFor(std::uint64_t size) {
  // Threads that read ahead pay off only for a log of several buffers.
  return size > 4 * std::uint64_t{kDefaultBufferSize} ? Reading::kAhead
                                                      : Reading::kInLine;
}

CallerLogReader::CallerLogReader(ByteSource& log, std::size_t bufferSize,
                                 Reading reading)
    : lines_(std::make_unique<Lines>(log, bufferSize, reading)) {}

CallerLogReader::~CallerLogReader() = default;

bool CallerLogReader::endOfFile() { return lines_->reader.endOfFile(); }

LogLine CallerLogReader::readLine(const Where& where) {
  const MarkedLineReader::Line line = lines_->reader.readLine(where);
  return {line.text, classifyLogLine(line, lines_->reader)};
}

bool CallerLogReader::passLinesBeforeNewDate() {
  return lines_->reader.passLinesBeforeStop();
}

}  // namespace vextrel
