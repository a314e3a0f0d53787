#include "logscan/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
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
using testing::OffsetSource;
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

// What a reading of a source gave: its bytes up to the end or a Ctrl-Z, the
// failure that ended it ("" for none), and the size of each buffer.
struct Reading {
  std::string bytes;
  std::string failure;
  std::vector<std::size_t> sizes;
};

// `source` read in line, a buffer of `size` bytes at a time.
Reading readInLine(ByteSource& source, std::size_t size) {
  Reading reading;
  MarkedBuffer buffer(size);
  reading.failure = failureOf([&] {
    do {
      readIntoBuffer(source, buffer);
      reading.bytes += buffer.read();
      reading.sizes.push_back(buffer.size);
    } while (buffer.size > 0 && !buffer.endMark);
  });
  return reading;
}

// `source` read ahead by `threads` threads in buffers of `size` bytes.
Reading readAhead(ByteSource& source, std::size_t size, int threads) {
  Reading reading;
  const auto readAhead = ReadAhead::start(source, size, {}, threads);
  if (readAhead == nullptr) return {"", "no thread started", {}};
  MarkedBuffer buffer(size);
  reading.failure = failureOf([&] {
    do {
      readAhead->next(buffer);
      reading.bytes += buffer.read();
      reading.sizes.push_back(buffer.size);
    } while (buffer.size > 0 && !buffer.endMark);
  });
  return reading;
}

// A file that is to be read at offsets only: a read front to back fails
// the test.
class ReadAtOffsetsOnly : public ByteSource, public PositionalSource {
 public:
  std::size_t readSome(char*, std::size_t) override {
    ADD_FAILURE() << "read front to back";
    return 0;
  }
  PositionalSource* positional() override { return this; }
};

// A file that another node appends to while it is read: reads at offsets
// see the first `shown` bytes of `bytes`, and each read that finds the end
// shows `step` more of them.
class GrowingSource : public ReadAtOffsetsOnly {
 public:
  GrowingSource(std::string bytes, std::size_t shown, std::size_t step)
      : bytes_(std::move(bytes)), shown_(shown), step_(step) {}
  std::size_t readAt(std::uint64_t offset, char* buffer,
                     std::size_t size) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (offset >= shown_) {
      shown_ = std::min(shown_ + step_, bytes_.size());
      return 0;
    }
    const std::size_t n = std::min<std::size_t>(size, shown_ - offset);
    std::memcpy(buffer, bytes_.data() + offset, n);
    return n;
  }

 private:
  const std::string bytes_;
  std::mutex mutex_;
  std::size_t shown_;
  const std::size_t step_;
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

TEST_P(ReadAheadTest, AtOffsetsGivesWhatReadingInLineGives) {
  std::string letters;
  for (char c = 'a'; c <= 'z'; ++c) letters += std::string(3, c);
  const std::size_t none = OffsetSource::kNoFailure;
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t failAt;
    std::vector<std::size_t> chunks;  // the most bytes a read gives
  };
  const std::vector<Case> cases = {
      {"no bytes", "", none, {1, 100}},
      {"plain", letters, none, {1, 3, 100}},
      {"a Ctrl-Z in the middle",
       letters.substr(0, 40) + "\x1a" + letters,
       none,
       {1, 3, 100}},
      {"a Ctrl-Z first", "\x1a" + letters, none, {1, 100}},
      {"a Ctrl-Z last", letters + "\x1a", none, {1, 100}},
      {"the first byte failing", letters, 0, {100}},
      {"a byte in the middle failing", letters, 37, {100}},
      {"the last byte failing", letters, letters.size() - 1, {100}},
      {"a failure after a Ctrl-Z",
       letters.substr(0, 20) + "\x1a" + letters,
       30,
       {100}},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : c.chunks) {
      for (std::size_t size = 1; size <= c.bytes.size() + 2; ++size) {
        SCOPED_TRACE(std::string(c.what) + ", buffer " + std::to_string(size) +
                     ", chunk " + std::to_string(chunk));
        OffsetSource inLine(c.bytes, chunk, c.failAt);
        OffsetSource atOffsets(c.bytes, chunk, c.failAt);
        const Reading expected = readInLine(inLine, size);
        const Reading got = readAhead(atOffsets, size, GetParam());
        EXPECT_EQ(got.bytes, expected.bytes);
        EXPECT_EQ(got.failure, expected.failure);
        // Each buffer but the last with bytes is full, however short the
        // reads.
        std::vector<std::size_t> sizes = got.sizes;
        if (!sizes.empty() && sizes.back() == 0) sizes.pop_back();
        for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
          ASSERT_EQ(sizes[i], size) << "buffer " << i;
        }
      }
    }
  }
}

TEST_P(ReadAheadTest, AtOffsetsAFailureAfterTheCtrlZNeverSurfaces) {
  // The Ctrl-Z ends the second piece; the third fails, and the threads may
  // well have read it before the reader got to the second.
  std::string bytes = std::string(6, 'a') + "\x1a" + std::string(20, 'b');
  for (int round = 0; round < 50; ++round) {
    OffsetSource source(bytes, 100, 9);
    const Reading got = readAhead(source, 4, GetParam());
    EXPECT_EQ(got.bytes, "aaaaaa");
    EXPECT_EQ(got.failure, "");
    EXPECT_EQ(got.sizes, (std::vector<std::size_t>{4, 2}));
  }
}

TEST_P(ReadAheadTest, AtOffsetsAGrowingFileIsReadWithoutAGapOrARepeat) {
  std::string bytes;
  for (int i = 0; i < 400; ++i) bytes += static_cast<char>('a' + i % 26);
  for (const std::size_t size : std::vector<std::size_t>{1, 7, 64}) {
    for (const std::size_t step : std::vector<std::size_t>{1, 5, 100}) {
      SCOPED_TRACE("buffer " + std::to_string(size) + ", step " +
                   std::to_string(step));
      GrowingSource source(bytes, 150, step);
      const Reading got = readAhead(source, size, GetParam());
      EXPECT_EQ(got.failure, "");
      // At least what was there at the start, and then only bytes in
      // their place.
      EXPECT_GE(got.bytes.size(), 150u);
      EXPECT_EQ(got.bytes, bytes.substr(0, got.bytes.size()));
    }
  }
}

// A file of pieces of `pieceSize` bytes whose first piece a read gives
// only once a later piece was read, or after ten seconds.
class FirstPieceWaitsForALaterOne : public ReadAtOffsetsOnly {
 public:
  FirstPieceWaitsForALaterOne(std::string bytes, std::size_t pieceSize)
      : bytes_(std::move(bytes)), pieceSize_(pieceSize) {}
  std::size_t readAt(std::uint64_t offset, char* buffer,
                     std::size_t size) override {
    if (offset < pieceSize_) {
      firstAsked_ = true;
      const auto end =
          std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!laterRead_ && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      firstWaited_ = laterRead_.load();
    }
    const std::size_t from = std::min<std::uint64_t>(offset, bytes_.size());
    const std::size_t n = std::min(size, bytes_.size() - from);
    std::memcpy(buffer, bytes_.data() + from, n);
    if (offset >= pieceSize_) laterRead_ = true;
    return n;
  }
  // A thread is reading the first piece.
  bool firstAsked() const { return firstAsked_; }
  // The first piece was given after a later one was read.
  bool firstWaited() const { return firstWaited_; }

 private:
  const std::string bytes_;
  const std::size_t pieceSize_;
  std::atomic<bool> firstAsked_ = false;
  std::atomic<bool> laterRead_ = false;
  std::atomic<bool> firstWaited_ = false;
};

TEST(ReadAheadTest, TheReaderReadsALaterPieceItselfWhileItsNextIsRead) {
  std::string bytes;
  for (char c = 'a'; c <= 'z'; ++c) bytes += std::string(10, c);
  constexpr std::size_t kPiece = 16;
  FirstPieceWaitsForALaterOne source(bytes, kPiece);
  // One thread, which takes the first piece and waits in its read until
  // the reader, with nothing else to do, reads a later piece itself.
  const auto readAhead = ReadAhead::start(source, kPiece, {}, 1);
  ASSERT_NE(readAhead, nullptr);
  while (!source.firstAsked()) std::this_thread::yield();
  std::string got;
  for (const std::string& piece : readAll(*readAhead, kPiece)) got += piece;
  EXPECT_EQ(got, bytes);
  EXPECT_TRUE(source.firstWaited());
}

}  // namespace
}  // namespace vextrel
