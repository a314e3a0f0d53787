#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "support/catch_failure.h"
#include "support/line_cases.h"
#include "support/line_model.h"
#include "support/memory_streams.h"
#include "text/text.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::lineCases;
using testing::LinesCase;
using testing::plainLines;
using testing::StringSource;
using namespace std::string_literals;

using Lines = std::vector<std::string>;

// Every line up to the end, asking endOfFile before each, as the callers do.
Lines linesOf(const std::string& bytes, std::size_t bufferSize,
              std::size_t chunk) {
  StringSource source(bytes, chunk);
  LineReader reader(source, bufferSize);
  Lines lines;
  while (!reader.endOfFile()) lines.emplace_back(reader.readLine());
  EXPECT_EQ(failureOf([&] { reader.readLine(); }), msg::kInputPastEnd);
  return lines;
}

TEST(LineReaderTest, AnyBufferAndChunkSizeGiveTheLinesOfEachExample) {
  for (const LinesCase& c : lineCases()) {
    for (std::size_t buffer = 1; buffer <= c.bytes.size() + 1; ++buffer) {
      for (std::size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
        ASSERT_EQ(linesOf(c.bytes, buffer, chunk), c.expected)
            << c.name << " buffer " << buffer << " chunk " << chunk;
      }
    }
  }
}

TEST(LineReaderTest, AgreesWithTheLineModelOnRandomFiles) {
  const std::string bytes = "ab\r\r\r\n\n\n"s + '\0';
  std::mt19937 random(19950307);
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (int round = 0; round < 2000; ++round) {
    std::string file;
    for (std::size_t n = pick(60); n > 0; --n) {
      file += pick(300) == 0 ? '\x1a' : bytes[pick(bytes.size())];
    }
    const std::size_t buffer = 1 + pick(file.size() + 2);
    const std::size_t chunk = 1 + pick(file.size() + 2);
    ASSERT_EQ(linesOf(file, buffer, chunk), plainLines(file))
        << "round " << round << ", buffer " << buffer << ", chunk " << chunk;
  }
}

TEST(LineReaderTest, LineOfMaximumTextLengthEndsTheRun) {
  const std::string longest(kMaxTextLength - 1, 'x');
  const std::string tooLong(kMaxTextLength, 'x');
  const struct {
    std::string bytes;
    std::string_view message;
  } cases[] = {
      {longest + "\r\n", ""},
      {"\0"s + longest + "\0\r"s, ""},
      {tooLong, msg::kIllegalFunctionCall},
      {longest + "\0y\r"s, msg::kIllegalFunctionCall},
  };
  for (const auto& c : cases) {
    StringSource source(c.bytes);
    LineReader reader(source);
    EXPECT_EQ(failureOf([&] { reader.readLine(); }), c.message)
        << c.bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace vextrel
