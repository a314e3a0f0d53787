/*
 * Checks the bytes that reach a sink in memory: nothing added or changed, nothing early, nothing
 * twice, whatever the buffer size.
 */
#include "text/line_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_streams.h"

namespace vextrel {
namespace {

using testing::StringSink;
using namespace std::string_literals;

TEST(LineWriterTest, WritesTextsAndCrLfLineEndsUnchanged) {
  StringSink sink;
  LineWriter writer(sink);
  writer.writeLine("");
  writer.writeText("");
  writer.writeText("ab");
  writer.writeLine("cd");
  // A zero byte, a Ctrl-Z and a lone CR mean something to a reader, but the writer passes them on
  // as data.
  writer.writeText("\0\x1a\xCD\r"s);
  writer.flush();
  EXPECT_EQ(sink.bytes(), "\r\nabcd\r\n\0\x1a\xCD\r"s);
}

TEST(LineWriterTest, NothingReachesTheSinkBeforeFlush) {
  StringSink sink;
  {
    LineWriter writer(sink);
    // Fits the default buffer, and the writer goes out of scope without flushing.
    writer.writeLine("thrown away");
  }
  EXPECT_EQ(sink.bytes(), "");
}

TEST(LineWriterTest, FlushHandsEachByteOverOnce) {
  StringSink sink;
  LineWriter writer(sink);
  writer.writeText("a");
  writer.flush();
  writer.flush();
  writer.writeText("b");
  writer.flush();
  EXPECT_EQ(sink.bytes(), "ab");
}

TEST(LineWriterTest, AnyBufferSizeGivesTheSameBytes) {
  const std::vector<std::string> pieces = {
      "Caller", "", std::string(40, '='), "x", "\x1b[0;36m", "end"};
  std::string expected;
  for (const std::string& piece : pieces) expected += piece + piece + "\r\n";
  // At size 1 each text goes straight to the sink; at the largest size everything waits for the
  // final flush.
  for (std::size_t buffer = 1; buffer <= expected.size() + 1; ++buffer) {
    StringSink sink;
    LineWriter writer(sink, buffer);
    for (const std::string& piece : pieces) {
      writer.writeText(piece);
      writer.writeLine(piece);
    }
    writer.flush();
    ASSERT_EQ(sink.bytes(), expected) << "buffer " << buffer;
  }
}

}  // namespace
}  // namespace vextrel
