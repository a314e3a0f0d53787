/*
 * Feeds bytes held in memory to MarkedLineReader and checks the lines, the end of the file and the
 * failures that come back. Helpers drain a reader into a list of strings, so that runs with
 * different buffer sizes, chunk sizes and readings can be compared as whole lists. Passing over
 * lines is judged by reading the same bytes with and without it: the first list may leave lines
 * out, but must keep those with a stop. There a failure becomes the list's last entry and is
 * compared like a line.
 */
#include "logscan/marked_line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "support/catch_failure.h"
#include "support/line_cases.h"
#include "support/mark_byte.h"
#include "support/memory_streams.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::LinesCase;
using testing::StringSource;
using namespace std::string_literals;

using Lines = std::vector<std::string>;

// Every line up to the end, asking endOfFile before each, as the callers do.
Lines readAllLines(MarkedLineReader& reader) {
  Lines lines;
  while (!reader.endOfFile()) lines.emplace_back(reader.readLine().text);
  return lines;
}

using Reading = MarkedLineReader::Reading;
constexpr Reading kBothReadings[] = {Reading::kInLine, Reading::kAhead};

// A source that counts how often it is asked for bytes.
class CountingSource : public ByteSource {
 public:
  explicit CountingSource(std::string bytes) : inner_(std::move(bytes)) {}
  std::size_t readSome(char* buffer, std::size_t size) override {
    // Counted before the bytes are asked for, so a read that gives none counts too.
    ++calls;
    return inner_.readSome(buffer, size);
  }
  int calls = 0;

 private:
  StringSource inner_;
};

// The lines read with `reading`, checking that reading past the end then
// ends the run.
testing::ReadLines readingWith(Reading reading) {
  // `reading` is captured by value because the function returned outlives this call.
  return [reading](const std::string& bytes, std::size_t bufferSize,
                   std::size_t chunk) {
    StringSource source(bytes, chunk);
    MarkedLineReader reader(source, bufferSize, reading);
    const Lines lines = readAllLines(reader);
    EXPECT_EQ(failureOf([&] { reader.readLine(); }), msg::kInputPastEnd);
    return lines;
  };
}

TEST(MarkedLineReaderTest, AnyBufferAndChunkSizeGiveTheSameLines) {
  for (const Reading reading : kBothReadings) {
    SCOPED_TRACE(reading == Reading::kAhead ? "ahead" : "in line");
    testing::checkLineCases(readingWith(reading));
  }
}

TEST(MarkedLineReaderTest, AgreesWithTheLineModelOnRandomFiles) {
  for (const Reading reading : kBothReadings) {
    SCOPED_TRACE(reading == Reading::kAhead ? "ahead" : "in line");
    testing::checkRandomFiles(readingWith(reading), 2500);
  }
}

TEST(MarkedLineReaderTest, ReadingPastTheEndEndsTheRun) {
  StringSource source("ab\r\ncd");
  MarkedLineReader reader(source);
  EXPECT_EQ(reader.readLine().text, "ab");
  EXPECT_EQ(reader.readLine().text, "cd");
  EXPECT_TRUE(reader.endOfFile());
  EXPECT_TRUE(reader.endOfFile());
  EXPECT_EQ(failureOf([&] { reader.readLine(); }), msg::kInputPastEnd);
}

TEST(MarkedLineReaderTest, EndOfFileDoesNotConsume) {
  StringSource source("a\rb");
  // With a buffer of one byte, endOfFile has to look across buffer boundaries here, and the lines
  // show that it loses nothing by doing so.
  MarkedLineReader reader(source, 1);
  EXPECT_FALSE(reader.endOfFile());
  EXPECT_FALSE(reader.endOfFile());
  EXPECT_EQ(reader.readLine().text, "a");
  EXPECT_FALSE(reader.endOfFile());
  EXPECT_EQ(reader.readLine().text, "b");
  EXPECT_TRUE(reader.endOfFile());
}

TEST(MarkedLineReaderTest, LineOfMaximumTextLengthEndsTheRun) {
  for (const testing::LongLineCase& c : testing::longLineCases()) {
    // Seven bytes spread a long line over many buffers; the outcome must not depend on that.
    for (std::size_t buffer : {std::size_t{7}, kLargeFileBufferSize}) {
      StringSource source(c.bytes);
      MarkedLineReader reader(source, buffer);
      EXPECT_EQ(failureOf([&] { reader.readLine(); }), c.message)
          << c.bytes.size() << " bytes, buffer " << buffer;
    }
  }
}

TEST(MarkedLineReaderTest, AsksTheSourceOncePerBufferAndNeverAfterCtrlZ) {
  for (const Reading reading : kBothReadings) {
    // "after" is a literal of its own because a hex escape takes every hex digit that follows:
    // "\x1aafter" would read the "af" as part of the number.
    CountingSource source(std::string(1000, 'x') + "\x1a" + "after");
    MarkedLineReader reader(source, 100, reading);
    EXPECT_EQ(reader.readLine().text.size(), 1000u);
    EXPECT_TRUE(reader.endOfFile());
    EXPECT_TRUE(reader.endOfFile());
    // The 1000 bytes of text take ten reads of 100; the eleventh gives the Ctrl-Z and the 5 bytes
    // after it. Asking endOfFile again must not add a twelfth.
    EXPECT_EQ(source.calls, 11);
  }
}

TEST(MarkedLineReaderTest, AFailingSourceEndsTheRunAtTheLineWhereItFailed) {
  // Gives "a\r\nb\r\n" in two reads, then fails.
  class FailingSource : public ByteSource {
   public:
    std::size_t readSome(char* buffer, std::size_t size) override {
      if (reads_ == 2) fail(msg::kDeviceIoError, Where::current());
      const std::string_view bytes = reads_++ == 0 ? "a\r\n" : "b\r\n";
      // Bytes that do not fit are dropped, not kept for the next read, so the reader's buffer must
      // hold at least 3 bytes.
      const std::size_t n = std::min(size, bytes.size());
      std::copy_n(bytes.data(), n, buffer);
      return n;
    }

   private:
    int reads_ = 0;
  };
  for (const Reading reading : kBothReadings) {
    FailingSource source;
    MarkedLineReader reader(source, 3, reading);
    EXPECT_EQ(reader.readLine().text, "a");
    EXPECT_EQ(reader.readLine().text, "b");
    // Reading ahead may meet the failure before "a" is even asked for, but next() throws it only
    // when the reader reaches that piece, after both lines.
    EXPECT_EQ(failureOf([&] { reader.endOfFile(); }), msg::kDeviceIoError);
  }
}

// Marks each "#" as a stop.
void markEachHash(std::string_view bytes, const ByteMarks&,
                  ReaderMarks& marks) {
  testing::markByte(marks.stops, bytes, '#');
}

// The lines a caller reads, passing over the lines before each stop when
// `passing`, then " failure: " and the failure's message when there is one.
Lines linesRead(const std::string& bytes, std::size_t bufferSize,
                std::size_t chunk, Reading reading, bool passing) {
  StringSource source(bytes, chunk);
  MarkedLineReader reader(source, bufferSize, reading, {markEachHash, {}});
  Lines lines;
  const std::string failure = failureOf([&] {
    while (!reader.endOfFile()) {
      // After passing over lines the end is asked for again, as there may be no line left to read.
      if (passing && reader.passLinesBeforeStop()) continue;
      lines.emplace_back(reader.readLine().text);
    }
  });
  // The colon lets withStops keep this entry; the random files hold no colon, so no line of theirs
  // is taken for a failure.
  if (!failure.empty()) lines.push_back(" failure: " + failure);
  return lines;
}

TEST(MarkedLineReaderTest,
     PassesOverTheLinesBeforeAStopWhereTheMarksTellThemApart) {
  const std::string tooLong(kMaxTextLength, 'x');
  // A last line with a line end can be passed over, as "g" is in the first case, while one without
  // is read, as "c" is in "NoStop". The zero byte case needs its `s` suffix: a plain literal would
  // be cut at that byte when made into a string.
  const std::vector<LinesCase> cases = {
      {"UpToEachStop", "a\r\nb\r\nc#d\r\ne\r#f\r\ng\r\n", {"c#d", "#f"}},
      {"TheLinesAfterTheLastStop", "#a\rb\r\nc\r\n", {"#a"}},
      {"NoStop", "a\r\nb\r\nc", {"c"}},
      {"TwoStopsInALine", "a\r\n#b#\r\nc", {"#b#", "c"}},
      {"EmptyLines", "\r\n\r\n\r\n#\r\n", {"#"}},
      {"NotPastAZeroByte", "a\r\nb\0\r\nc\r\n#d"s, {"b", "c", "#d"}},
      {"NotPastACrThatMayBeData",
       "a\r\nb\n\rc\r\nd\r\n#e",
       {"b\n\rc", "d", "#e"}},
      {"PastCrLfCr", "a\r\n\rb\r\n#c", {"#c"}},
      {"NotPastALineTooLong",
       "a\r\n" + tooLong + "\r\n#b",
       {" failure: "s + std::string(msg::kIllegalFunctionCall)}},
      {"NotPastCtrlZ", "a\r\nb\x1a#c\r\n", {"b"}},
  };
  for (const LinesCase& c : cases) {
    // The chunk is as long as the file, so the source itself never splits a case.
    EXPECT_EQ(linesRead(c.bytes, kLargeFileBufferSize, c.bytes.size(),
                        Reading::kInLine, true),
              c.expected)
        << c.name;
  }
}

TEST(MarkedLineReaderTest, AfterEndPassingEveryLineIsReadAndNoStopMarked) {
  std::string file;
  for (int i = 0; i < 2000; ++i) file += i % 7 == 0 ? "#x\r\n" : "line\r\n";
  for (const Reading reading : kBothReadings) {
    StringSource source(file, 100);
    MarkedLineReader reader(source, 64, reading, {markEachHash, {}});
    // Passes over lines up to the third line with a stop, then reads every
    // line.
    for (int stops = 0; stops < 3;) {
      if (reader.passLinesBeforeStop()) continue;
      stops += reader.readLine().text == "#x";
    }
    reader.endPassing();
    std::size_t read = 0;
    std::size_t stopsMarked = 0;
    while (!reader.endOfFile()) {
      EXPECT_FALSE(reader.passLinesBeforeStop());
      const MarkedLineReader::Line line = reader.readLine();
      EXPECT_EQ(line.text, read % 7 == 6 ? "#x" : "line") << read;
      // The buffers read in line after endPassing have no stops; those
      // read ahead before it may.
      if (reading == Reading::kInLine &&
          line.offset != MarkedLineReader::kCopied) {
        stopsMarked +=
            reader.nextStop(line.offset, line.offset + line.text.size()) <
            line.offset + line.text.size();
      }
      ++read;
    }
    EXPECT_EQ(read, 2000u - 15);
    // Stops lie 40 bytes apart (4 for "#x" and its line end, 6 for each of six other lines), so
    // what is left of the 64-byte buffer in use at endPassing holds at most one more.
    EXPECT_LE(stopsMarked, 1u);
  }
}

// True when `part` is `whole` with some lines left out.
bool isPartOf(const Lines& part, const Lines& whole) {
  std::size_t at = 0;
  for (const std::string& line : part) {
    while (at < whole.size() && whole[at] != line) ++at;
    // Stepping past the match makes repeated lines need matches of their own: {"a", "a"} is not
    // part of {"a", "b"}.
    if (at++ == whole.size()) return false;
  }
  return true;
}

// The lines of `lines` that hold a stop, and a failure.
Lines withStops(const Lines& lines) {
  Lines kept;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept),
               [](const std::string& line) {
                 return line.find_first_of("#:") != std::string::npos;
               });
  return kept;
}

TEST(MarkedLineReaderTest, PassesOverNoLineWithAStopAndNoFailureOnRandomFiles) {
  // Six of the ten bytes are CR or LF, which makes short lines and odd runs of line ends frequent.
  const std::string bytes = "ab#\r\r\r\n\n\n"s + '\0';
  std::mt19937 random(19950307);
  // Gives 0 to count - 1; `count` must not be 0, as the subtraction would wrap around.
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  int roundsPassingLines = 0;
  for (int round = 0; round < 5000; ++round) {
    std::string file;
    for (std::size_t n = pick(80); n > 0; --n) {
      file += pick(300) == 0 ? '\x1a' : bytes[pick(bytes.size())];
      // Adds a run of the maximum length or one byte less, so that neighbouring bytes decide
      // whether the line is too long.
      if (pick(1000) == 0) file += std::string(kMaxTextLength - pick(2), 'x');
    }
    // Small sizes run from 1 to two bytes more than the file, so the file may be split anywhere or
    // fit with room to spare.
    const std::size_t buffer =
        pick(4) == 0 ? kLargeFileBufferSize : 1 + pick(file.size() + 2);
    const std::size_t chunk = 1 + pick(file.size() + 2);
    const Reading reading = kBothReadings[pick(2)];
    const Lines passing = linesRead(file, buffer, chunk, reading, true);
    const Lines all = linesRead(file, buffer, chunk, reading, false);
    ASSERT_TRUE(isPartOf(passing, all))
        << "round " << round << ", buffer " << buffer << ", chunk " << chunk;
    // isPartOf alone would accept a missing line with a stop or a missing failure; this does not.
    ASSERT_EQ(withStops(passing), withStops(all))
        << "round " << round << ", buffer " << buffer << ", chunk " << chunk;
    roundsPassingLines += passing.size() < all.size();
  }
  // The files let it pass over lines often enough to show it does so.
  EXPECT_GT(roundsPassingLines, 1000);
}

}  // namespace
}  // namespace vextrel
