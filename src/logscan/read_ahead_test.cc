#include "logscan/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "support/catch_failure.h"
#include "support/memory_streams.h"
#include "support/thread_faults.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::StringSource;
using testing::ThreadFaults;

// The bytes of each buffer, until next() gives none.
std::vector<std::string> readAll(ReadAhead& readAhead, std::size_t size) {
  std::vector<std::string> pieces;
  MarkedBuffer buffer(size);
  for (readAhead.next(buffer); buffer.size > 0; readAhead.next(buffer)) {
    pieces.emplace_back(buffer.read());
  }
  return pieces;
}

// Marks the bytes "x".
void markEachX(std::string_view bytes, const ByteMarks&, ReaderMarks& marks) {
  marks.stops.mark(
      bytes, [](const char*) { return std::uint64_t{0}; },
      [](std::string_view all, std::size_t at) { return all[at] == 'x'; });
}

// A source that counts its reads and fails at read number `failAt`.
class CountingSource : public ByteSource {
 public:
  CountingSource(std::string bytes, int failAt)
      : inner_(std::move(bytes), 4), failAt_(failAt) {}
  std::size_t readSome(char* buffer, std::size_t size) override {
    if (++reads == failAt_) fail(msg::kDeviceIoError, Where::current());
    return inner_.readSome(buffer, size);
  }
  std::atomic<int> reads = 0;

 private:
  StringSource inner_;
  int failAt_;
};

// A hook that refuses the thread starts numbered (from 0) in `refused`.
ThreadFaultHook refusingStarts(std::set<int> refused) {
  return [refused, asked = 0](ThreadOperation operation) mutable {
    return operation == ThreadOperation::kStart && refused.contains(asked++);
  };
}

// Each test runs with one thread that reads and marks, and with several.
class ReadAheadTest : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Threads, ReadAheadTest, ::testing::Values(1, 2, 4));

TEST_P(ReadAheadTest, GivesTheSourceInItsOwnPiecesThenNothing) {
  StringSource source("abcdefghij", 4);
  const auto readAhead = ReadAhead::start(source, 8, {}, GetParam());
  ASSERT_NE(readAhead, nullptr);
  EXPECT_EQ(readAll(*readAhead, 8),
            (std::vector<std::string>{"abcd", "efgh", "ij"}));
  MarkedBuffer buffer(8);
  readAhead->next(buffer);
  EXPECT_EQ(buffer.size, 0u);
}

TEST_P(ReadAheadTest, MarksEachBufferBeforeHandingItOut) {
  StringSource source(
      "ax\rx\r\nxyz\x1a"
      "x\r",
      4);
  const auto readAhead = ReadAhead::start(source, 4, markEachX, GetParam());
  MarkedBuffer buffer(4);
  std::string marked;
  for (readAhead->next(buffer); buffer.size > 0; readAhead->next(buffer)) {
    for (std::size_t at = 0; at < buffer.size; ++at) {
      marked += buffer.lineEnds.next(at, at + 1) == at ? 'r' : '.';
      marked += buffer.marks.stops.next(at, at + 1) == at ? 'x' : '.';
    }
    marked += '|';
    if (buffer.endMark) break;
  }
  EXPECT_EQ(marked, "...xr..x|r....x..|..|");
}

TEST_P(ReadAheadTest, StopsAskingAtTheEndAtACtrlZAndAtAFailure) {
  struct Case {
    std::string bytes;
    int failAt;
    int reads;  // how often the source is asked in all
  };
  const std::vector<Case> cases = {
      {"abcdefgh", 0, 3},  // two pieces, then 0 bytes
      {"abcd\x1a"
       "fgh12345",
       0, 2},                  // the Ctrl-Z is in the second piece
      {"abcdefghijkl", 2, 2},  // the second read fails
  };
  for (const Case& c : cases) {
    CountingSource source(c.bytes, c.failAt);
    {
      const auto readAhead = ReadAhead::start(source, 4, {}, GetParam());
      MarkedBuffer buffer(4);
      std::string message;
      for (int i = 0; i < 5; ++i) {
        message = failureOf([&] { readAhead->next(buffer); });
        if (!message.empty()) break;
      }
      EXPECT_EQ(message, c.failAt ? msg::kDeviceIoError : "") << c.bytes;
    }
    EXPECT_EQ(source.reads, c.reads) << c.bytes;
  }
}

TEST_P(ReadAheadTest, AFailureComesAfterTheBytesReadBeforeIt) {
  CountingSource source("abcdefghijkl", 3);
  const auto readAhead = ReadAhead::start(source, 4, {}, GetParam());
  MarkedBuffer buffer(4);
  readAhead->next(buffer);
  EXPECT_EQ(buffer.read(), "abcd");
  readAhead->next(buffer);
  EXPECT_EQ(buffer.read(), "efgh");
  EXPECT_EQ(failureOf([&] { readAhead->next(buffer); }), msg::kDeviceIoError);
}

TEST_P(ReadAheadTest, CanBeStoppedBeforeItsBytesAreTaken) {
  for (int taken = 0; taken < 3; ++taken) {
    CountingSource source(std::string(100, 'x'), 0);
    {
      const auto readAhead = ReadAhead::start(source, 4, {}, GetParam());
      MarkedBuffer buffer(4);
      for (int i = 0; i < taken; ++i) readAhead->next(buffer);
    }
    // The buffers in flight ahead of those taken at most.
    EXPECT_LE(source.reads, taken + ReadAhead::kBuffersPerThread * GetParam());
  }
}

TEST_P(ReadAheadTest, HandsOutThePiecesInTheirOrderWhicheverThreadIsFirst) {
  std::string bytes;
  for (char c = 'a'; c <= 'z'; ++c) bytes += std::string(4, c);
  StringSource source(bytes, 4);
  // Marking some pieces takes longer, so that later ones are ready first.
  const auto slowOnSome = [](std::string_view piece, const ByteMarks&,
                             ReaderMarks& marks) {
    std::this_thread::sleep_for(std::chrono::microseconds(piece[0] % 3 * 300));
    marks.stops.clear(piece.size());
  };
  const auto readAhead = ReadAhead::start(source, 4, slowOnSome, GetParam());
  std::string joined;
  for (const std::string& piece : readAll(*readAhead, 4)) joined += piece;
  EXPECT_EQ(joined, bytes);
}

TEST_P(ReadAheadTest, ThreadsThatCannotStartAreThreadsFewerNeverAGap) {
  const int threads = GetParam();
  std::string bytes;
  for (char c = 'a'; c <= 'z'; ++c) bytes += std::string(4, c);
  const std::vector<std::set<int>> refusals = {
      {0}, {threads / 2}, {threads - 1}, {1, 2, 3}, {0, 1, 2, 3}};
  for (const std::set<int>& refused : refusals) {
    int expected = 0;
    for (int i = 0; i < threads; ++i) expected += !refused.contains(i);
    CountingSource source(bytes, 0);
    const ThreadFaults faults(refusingStarts(refused));
    const auto readAhead = ReadAhead::start(source, 4, {}, threads);
    if (expected == 0) {
      // The caller reads in line from where the source stands: untouched.
      EXPECT_EQ(readAhead, nullptr);
      EXPECT_EQ(source.reads, 0);
      continue;
    }
    ASSERT_NE(readAhead, nullptr);
    EXPECT_EQ(readAhead->threads(), expected);
    std::string joined;
    for (const std::string& piece : readAll(*readAhead, 4)) joined += piece;
    EXPECT_EQ(joined, bytes) << "threads refused: " << refused.size();
  }
}

TEST_P(ReadAheadTest, AnExceptionOnAThreadComesAfterTheBytesBeforeIt) {
  // Marking the third piece fails, as when its marks find no memory.
  const auto failOnThird = [](auto makeFailure) {
    return [makeFailure](std::string_view piece, const ByteMarks&,
                         ReaderMarks& marks) {
      if (piece[0] == 'i') makeFailure();
      marks.stops.clear(piece.size());
    };
  };
  struct Case {
    const char* thrown;
    BufferMarker marker;
    std::string_view failure;  // the message of a Failure, or ""
  };
  const std::vector<Case> cases = {
      {"bad_alloc", failOnThird([] { throw std::bad_alloc(); }), ""},
      {"length_error",
       failOnThird([] { std::vector<int>().reserve(std::size_t(-1)); }), ""},
      {"runtime_error", failOnThird([] { throw std::runtime_error("x"); }), ""},
      {"Failure",
       failOnThird([] { fail(msg::kIllegalFunctionCall, Where::current()); }),
       msg::kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thrown);
    CountingSource source("abcdefghijklmnopqrstuvwx", 0);
    const auto readAhead = ReadAhead::start(source, 4, c.marker, GetParam());
    MarkedBuffer buffer(4);
    readAhead->next(buffer);
    EXPECT_EQ(buffer.read(), "abcd");
    readAhead->next(buffer);
    EXPECT_EQ(buffer.read(), "efgh");
    if (c.failure.empty()) {
      // Whatever else a thread met reaches the reader as a lack of memory.
      EXPECT_THROW(readAhead->next(buffer), std::bad_alloc);
    } else {
      EXPECT_EQ(failureOf([&] { readAhead->next(buffer); }), c.failure);
    }
    readAhead->next(buffer);
    EXPECT_EQ(buffer.size, 0u);
  }
}

TEST_P(ReadAheadTest, NoMemoryOnAThreadIsOutOfMemoryWhereTheScanReachesIt) {
  // Every thread's memory runs short, so the first piece already fails,
  // whichever thread marks it.
  const ThreadFaults faults([](ThreadOperation operation) {
    return operation == ThreadOperation::kAllocate;
  });
  StringSource source("abcdefghijkl", 4);
  const auto readAhead = ReadAhead::start(source, 4, {}, GetParam());
  ASSERT_NE(readAhead, nullptr);
  MarkedBuffer buffer(4);
  EXPECT_THROW(readAhead->next(buffer), std::bad_alloc);
  readAhead->next(buffer);
  EXPECT_EQ(buffer.size, 0u);
}

}  // namespace
}  // namespace vextrel
