/*
 * Runs LineReader over the shared line examples, random files and overlong lines. linesOf is the
 * adapter that the shared checks call with their own buffer and chunk sizes.
 */
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "support/catch_failure.h"
#include "support/line_cases.h"
#include "support/memory_streams.h"
#include "text/text.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::StringSource;

using Lines = std::vector<std::string>;

// Every line up to the end, asking endOfFile before each, as the callers do.
Lines linesOf(const std::string& bytes, std::size_t bufferSize,
              std::size_t chunk) {
  // The chunk size is the source's and the buffer size the reader's, so short reads and line ends
  // split between buffers can both occur.
  StringSource source(bytes, chunk);
  LineReader reader(source, bufferSize);
  Lines lines;
  while (!reader.endOfFile()) lines.emplace_back(reader.readLine());
  // Reading past the end must fail and not give an empty line, for an empty file too.
  EXPECT_EQ(failureOf([&] { reader.readLine(); }), msg::kInputPastEnd);
  return lines;
}

TEST(LineReaderTest, AnyBufferAndChunkSizeGiveTheLinesOfEachExample) {
  testing::checkLineCases(linesOf);
}

TEST(LineReaderTest, AgreesWithTheLineModelOnRandomFiles) {
  testing::checkRandomFiles(linesOf, 2000);
}

TEST(LineReaderTest, LineOfMaximumTextLengthEndsTheRun) {
  for (const testing::LongLineCase& c : testing::longLineCases()) {
    // The small buffer makes a long line span many refills.
    for (std::size_t buffer :
         {std::size_t{7}, LineReader::kDefaultBufferSize}) {
      StringSource source(c.bytes);
      LineReader reader(source, buffer);
      EXPECT_EQ(failureOf([&] { reader.readLine(); }), c.message)
          << c.bytes.size() << " bytes, buffer " << buffer;
    }
  }
}

}  // namespace
}  // namespace vextrel
