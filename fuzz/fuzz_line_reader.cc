// Arbitrary bytes through the line reader, with buffer and read sizes taken
// from the input, line for line against the byte-at-a-time line model; each
// line is also classified as a caller-log line from the reader's marks and
// compared with classifying it alone.
//
// Input: two bytes of buffer size, one of read size whose lowest three bits
// say whether the file is read ahead (when they are 001: a thread hand-off
// per buffer is slow, so only some inputs take it, and with reads of 256
// bytes at least), one that repeats the file (to reach lines
// past the length limit), one whose bits say before which lines endOfFile
// is asked; the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calls/keyword_marks.h"
#include "calls/line_kind.h"
#include "line_model.h"
#include "require.h"
#include "run/failure.h"
#include "run/failure_messages.h"
#include "support/memory_streams.h"
#include "text/line_reader.h"

namespace vextrel::fuzz {
namespace {

constexpr std::size_t kHeaderBytes = 5;

// The message readLine fails with, or "" when it gives `line`, classified
// from the reader's marks as `lineClass`.
std::string readLineInto(LineReader& reader, std::string& line,
                         LineClass& lineClass) {
  try {
    const std::string_view read = reader.readLine();
    lineClass = classifyLogLine(read, reader);
    line = std::string(read);
    return "";
  } catch (const Failure& failure) {
    return failure.message();
  }
}

void checkFile(const std::uint8_t* header, std::string_view file) {
  const std::size_t bufferSize = 1 + (header[0] | header[1] << 8) % 2048;
  const bool ahead = (header[2] & 7) == 1;
  const std::size_t chunk = header[2] == 0 ? file.size() + 1
                            : ahead        ? std::size_t{256} + header[2]
                                           : header[2];
  const unsigned askPattern = header[4];
  const LineReader::Reading reading =
      ahead ? LineReader::Reading::kAhead : LineReader::Reading::kInLine;
  testing::StringSource source(std::string(file), chunk);
  LineReader reader(source, bufferSize, reading, callerLogMarkers());
  LineModel model(file);
  for (unsigned lineNumber = 0;; ++lineNumber) {
    if (askPattern & (1u << lineNumber % 8)) {
      require(reader.endOfFile() == model.endOfFile(), "endOfFile as modelled");
    }
    std::string line;
    LineClass lineClass;
    const std::string failure = readLineInto(reader, line, lineClass);
    if (model.endOfFile()) {
      require(failure == msg::kInputPastEnd, "past the end is reported");
      require(reader.endOfFile(), "the end stays reached");
      return;
    }
    const ModelLine expected = model.readLine();
    if (expected.text.size() >= static_cast<std::size_t>(kMaxTextLength)) {
      require(failure == msg::kIllegalFunctionCall, "an over-long line fails");
      return;
    }
    require(failure.empty(), "a line within the limit is read");
    require(line == expected.text, "the line as modelled");
    const LineClass alone = classifyLine(line);
    require(lineClass.kind == alone.kind &&
                lineClass.keywordPosition == alone.keywordPosition,
            "the line classified from the marks as alone");
  }
}

}  // namespace
}  // namespace vextrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < vextrel::fuzz::kHeaderBytes) return 0;
  const std::string_view body(
      reinterpret_cast<const char*>(data) + vextrel::fuzz::kHeaderBytes,
      size - vextrel::fuzz::kHeaderBytes);
  const std::size_t repeats = data[3] < 16 ? 1 + data[3] * 4u : 1;
  std::string file;
  for (std::size_t i = 0; i < repeats; ++i) file += body;
  vextrel::fuzz::checkFile(data, file);
  return 0;
}
