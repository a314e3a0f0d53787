// Arbitrary bytes through the caller log's reader, with buffer and read sizes
// taken from the input, line for line against the byte-at-a-time line model;
// the class the reader gives each line is compared with classifying it alone.
//
// Input: two bytes of buffer size, whose bits above the size's say whether
// the reader passes over the lines before each logon line of a new date (the
// top bit set), one
// of read size whose lowest three bits say whether the file is read ahead
// (when they are 001: a thread hand-off per buffer is slow, so only some
// inputs take it, and with reads of 256 bytes at least), one that repeats
// the file (to reach lines past the length limit), one whose bits say
// before which lines endOfFile is asked; the rest is the file.
//
// A reader that passes over lines must pass over none that is too long and
// none with the logon keyword unless its date is that of the logon line
// before it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "logscan/caller_log_reader.h"
#include "logscan/line_kind.h"
#include "require.h"
#include "support/line_model.h"
#include "support/log_keywords.h"
#include "support/memory_streams.h"
#include "text/text.h"

namespace vextrel::fuzz {

using testing::firstLines;
using testing::LineModel;
using testing::ModelLine;
namespace {

constexpr std::size_t kHeaderBytes = 5;

// The message readLine fails with, or "" when it gives `line`, classified
// by the reader as `lineClass`.
std::string readLineInto(CallerLogReader& reader, std::string& line,
                         LineClass& lineClass) {
  try {
    const LogLine read = reader.readLine();
    lineClass = read.lineClass;
    line = std::string(read.text);
    return "";
  } catch (const Failure& failure) {
    return failure.message();
  }
}

// The date after the first logon keyword of `line`, when it has one;
// "none" when it has no logon keyword.
std::string logonDateOf(std::string_view line) {
  constexpr std::string_view kLogon = testing::kLogKeywords[0].text;
  constexpr std::size_t kMonthOffset = 13;
  constexpr std::size_t kDateLength = 8;
  const std::size_t keyword = line.find(kLogon);
  if (keyword == std::string_view::npos) return "none";
  return std::string(
      line.substr(std::min(line.size(), keyword + kMonthOffset), kDateLength));
}

// The lines of the model up to the one `reader` read, those between being
// the ones it passed over, then the lines after its end.
void checkPassing(CallerLogReader& reader, LineModel& model) {
  // The date of the last logon line read.
  std::string lastDate;
  const auto requirePassable = [&](const ModelLine& passed) {
    require(passed.text.size() < static_cast<std::size_t>(kMaxTextLength),
            "no line too long is passed over");
    const std::string date = logonDateOf(passed.text);
    require(date == "none" || (date.size() == 8 && date == lastDate),
            "a logon line is passed over only with the date before");
  };
  for (;;) {
    if (reader.endOfFile()) {
      while (!model.endOfFile()) requirePassable(model.readLine());
      return;
    }
    if (reader.passLinesBeforeNewDate()) continue;
    std::string line;
    LineClass lineClass;
    const std::string failure = readLineInto(reader, line, lineClass);
    for (;;) {
      require(!model.endOfFile(), "each line read is a line of the file");
      const ModelLine expected = model.readLine();
      if (expected.text.size() >= static_cast<std::size_t>(kMaxTextLength)) {
        require(failure == msg::kIllegalFunctionCall,
                "an over-long line fails");
        return;
      }
      if (failure.empty() && expected.text == line) break;
      requirePassable(expected);
    }
    const LineClass alone = classifyLine(line);
    require(lineClass.kind == alone.kind &&
                lineClass.keywordPosition == alone.keywordPosition,
            "the line classified by the reader as alone");
    const std::string date = logonDateOf(line);
    if (date != "none") lastDate = date;
  }
}

void checkFile(const std::uint8_t* header, std::string_view file) {
  const std::size_t bufferSize = 1 + (header[0] | header[1] << 8) % 2048;
  const bool ahead = (header[2] & 7) == 1;
  const std::size_t chunk = header[2] == 0 ? file.size() + 1
                            : ahead        ? std::size_t{256} + header[2]
                                           : header[2];
  const unsigned askPattern = header[4];
  const CallerLogReader::Reading reading =
      ahead ? CallerLogReader::Reading::kAhead
            : CallerLogReader::Reading::kInLine;
  testing::StringSource source(std::string(file), chunk);
  CallerLogReader reader(source, bufferSize, reading);
  LineModel model(file);
  if (header[1] & 0x80) {
    checkPassing(reader, model);
    return;
  }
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
            "the line classified by the reader as alone");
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
