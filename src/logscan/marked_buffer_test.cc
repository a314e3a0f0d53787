/*
 * Checks what marking a buffer finds against slower or separate ways to the same answer. Fixed
 * strings, then random ones, are read and marked through each block width of the host, and the
 * plain end, zero byte and CRs are compared with a look at the bytes one by one. The last test
 * reads each log twice, cut at a Ctrl-Z once by the reading and once by the marking, and compares
 * the two buffers as text. The random generators start from fixed seeds, so a failing round can be
 * run again.
 */
#include "logscan/marked_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/mark_byte.h"
#include "support/memory_streams.h"
#include "text/text.h"

namespace vextrel {
namespace {

using namespace std::string_literals;

// `bytes` read into a buffer of their size and marked without a marker,
// through blocks of `width`.
MarkedBuffer markedBufferOf(const std::string& bytes,
                            BlockWidth width = hostBlockWidth()) {
  testing::StringSource source(bytes);
  // An empty string still gets room for one byte; the size after the reading is then 0.
  MarkedBuffer buffer(std::max<std::size_t>(bytes.size(), 1));
  readIntoBuffer(source, buffer);
  markBufferWith(width, {}, buffer);
  return buffer;
}

using testing::markedBefore;

// The end of the plain bytes the slow way: the first zero byte, the first
// CR right after an LF that does not follow a CR (or that starts the
// bytes), and the start of the first run of kMaxTextLength bytes without a
// CR, whichever comes first.
std::size_t plainEndOf(const std::string& bytes) {
  const std::size_t longRun = static_cast<std::size_t>(kMaxTextLength);
  std::size_t end = std::min(bytes.find('\0'), bytes.size());
  std::size_t runStart = 0;
  // Goes one past the last byte, so that the run the bytes end in is measured too, though no CR
  // closes it.
  for (std::size_t at = 0; at <= bytes.size(); ++at) {
    if (at < bytes.size() && bytes[at] != '\r') continue;
    if (at - runStart >= longRun) end = std::min(end, runStart);
    if (at < bytes.size() && at >= 1 && bytes[at - 1] == '\n' &&
        (at < 2 || bytes[at - 2] != '\r')) {
      end = std::min(end, at);
    }
    runStart = at + 1;
  }
  return end;
}

TEST(MarkBuffer, EndsThePlainBytesAtWhatTheCrsAloneCannotTell) {
  const std::string longRun(kMaxTextLength, 'x');
  struct Case {
    std::string bytes;
    std::size_t plainEnd;
  };
  // In "a\r\n\r\nb" the LF before the second CR belongs to a line end, so all 6 bytes are plain.
  // In "ab\n\n\r" the LF at 3 follows another LF, so the CR at 4 may be data and the plain bytes
  // end there. A run one byte short of kMaxTextLength stays plain: the size is then 2 +
  // (kMaxTextLength - 1) + 1.
  const std::vector<Case> cases = {
      {"a\r\nb\r\n", 6},
      {"ab\0c\r"s, 2},
      {"a\n\rb", 2},
      {"a\r\n\r\nb", 6},
      {"\n\rb", 1},
      {"ab\n\n\r", 4},
      {longRun + "\r", 0},
      {"a\r" + longRun.substr(1) + "\r", kMaxTextLength + 2},
      {"a\r" + longRun, 2},
  };
  for (const BlockWidth width : hostBlockWidths()) {
    for (const Case& c : cases) {
      EXPECT_EQ(markedBufferOf(c.bytes, width).plainEnd, c.plainEnd)
          << c.bytes.substr(0, 20) << " width " << static_cast<int>(width);
    }
  }
}

TEST(MarkBuffer, FindsTheSameCrsZeroAndPlainEndAsLookingAtEveryByte) {
  std::mt19937 random(1995);
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  // Four of the six letters are CRs or LFs, so both orders of the two, and repeats of either, come
  // up often.
  const std::string alphabet = "ab\r\r\n\n";
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    for (std::size_t n = pick(300); n > 0; --n) {
      const std::size_t kind = pick(400);
      if (kind == 0) bytes += '\0';
      // The run is at most two bytes short of kMaxTextLength, and an "a" or "b" beside it makes it
      // longer, so runs fall on both sides of the limit.
      if (kind == 1) bytes += std::string(kMaxTextLength - pick(3), 'x');
      bytes += alphabet[pick(alphabet.size())];
    }
    for (const BlockWidth width : hostBlockWidths()) {
      const MarkedBuffer buffer = markedBufferOf(bytes, width);
      SCOPED_TRACE("round " + std::to_string(round) + " width " +
                   std::to_string(static_cast<int>(width)));
      ASSERT_EQ(buffer.firstZero, std::min(bytes.find('\0'), bytes.size()));
      ASSERT_EQ(buffer.plainEnd, plainEndOf(bytes));
      ASSERT_EQ(markedBefore(buffer.lineEnds, bytes.size()),
                testing::positionsOf(bytes, '\r'));
    }
  }
}

// What a buffer marked with a marker of each "x" holds, up to its size.
std::string describeMarked(const MarkedBuffer& buffer) {
  std::string text = std::to_string(buffer.size) + " end " +
                     std::to_string(buffer.endMark) + " zero " +
                     std::to_string(buffer.firstZero) + " plain " +
                     std::to_string(buffer.plainEnd) + " CRs";
  for (const std::size_t at : markedBefore(buffer.lineEnds, buffer.size)) {
    text += " " + std::to_string(at);
  }
  text += " stops";
  for (const std::size_t at : markedBefore(buffer.marks.stops, buffer.size)) {
    text += " " + std::to_string(at);
  }
  return text;
}

TEST(MarkBuffer, CutsTheBytesAtTheFirstCtrlZAsTheReadingWould) {
  const BufferMarker markEachX = [](std::string_view bytes, const ByteMarks&,
                                    ReaderMarks& marks) {
    // The marker must see only the bytes before the Ctrl-Z: an "x" after it that was marked too
    // early could show up as a stop.
    testing::markByte(marks.stops, bytes, 'x');
  };
  // `bytes` read into a buffer of `capacity` bytes by `read`, and marked.
  const auto marked = [&](const std::string& bytes, std::size_t capacity,
                          BlockWidth width, auto read) {
    testing::StringSource source(bytes);
    MarkedBuffer buffer(capacity);
    read(source, buffer);
    markBufferWith(width, markEachX, buffer);
    // Holds for both ways of reading: readIntoBuffer clears the flag itself, and markBufferWith
    // clears it before it cuts and marks again.
    EXPECT_FALSE(buffer.endMarkUnsought);
    return describeMarked(buffer);
  };
  std::mt19937 random(1987);
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  const std::string alphabet = "ax\r\r\n\n";
  std::vector<std::string> logs;
  const std::string lines =
      "x logged on\r\nDownloaded\r\n\nx\r\n" + std::string(150, 'a') + "\r\n";
  // Puts the Ctrl-Z at each of the 182 places in the 181 bytes, from before the first to after the
  // last, so it also splits a CR from its LF and stands on both sides of the 64-byte steps.
  for (std::size_t at = 0; at <= lines.size(); ++at) {
    logs.push_back(lines.substr(0, at) + "\x1a" + lines.substr(at));
  }
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    for (std::size_t n = pick(400); n > 0; --n) {
      const std::size_t kind = pick(200);
      if (kind == 0) bytes += '\x1a';
      // A zero byte after the first Ctrl-Z must leave no trace: with the Ctrl-Z at 20 and the zero
      // at 50, both ways give a size and a firstZero of 20.
      if (kind == 1) bytes += '\0';
      if (kind == 2 && pick(20) == 0) {
        bytes += std::string(kMaxTextLength - pick(2), 'x');
      }
      bytes += alphabet[pick(alphabet.size())];
    }
    logs.push_back(bytes);
  }
  for (const BlockWidth width : hostBlockWidths()) {
    for (const std::string& log : logs) {
      // A buffer has room for a byte at least.
      for (const std::size_t capacity :
           {log.size() + 1, std::max<std::size_t>(log.size(), 1),
            std::max<std::size_t>(log.size() / 2, 1), std::size_t{81},
            std::size_t{1}}) {
        // The smaller capacities leave part of a longer log unread, so its Ctrl-Z may lie outside
        // the buffer and endMark must stay false. With room for one byte, a log that starts with
        // Ctrl-Z gives a size of 0 with endMark set.
        ASSERT_EQ(marked(log, capacity, width, readIntoBufferToMark),
                  marked(log, capacity, width, readIntoBuffer))
            << "width " << static_cast<int>(width) << ", capacity " << capacity
            << ", " << log.substr(0, 40);
      }
    }
  }
}

}  // namespace
}  // namespace vextrel
