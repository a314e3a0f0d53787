/*
 * Runs ReadAhead over small sources in memory that give four bytes at a time, and checks the
 * pieces, their order and where a failure surfaces. CountingSource also records how often the
 * source was asked, which shows what the background reading did beyond the pieces taken.
 */
#include "text/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "run/failure.h"
#include "run/failure_messages.h"
#include "support/catch_failure.h"
#include "support/memory_streams.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::StringSource;

// The bytes of each buffer, until next() gives 0.
std::vector<std::string> readAll(ReadAhead& readAhead, std::size_t size) {
  std::vector<std::string> pieces;
  std::vector<char> buffer(size);
  // The buffer is reused by each call, so its first `got` bytes are copied out before the next
  // one.
  while (const std::size_t got = readAhead.next(buffer)) {
    pieces.emplace_back(buffer.data(), got);
  }
  return pieces;
}

// A source that counts its reads and fails at read number `failAt`.
class CountingSource : public ByteSource {
 public:
  CountingSource(std::string bytes, int failAt)
      : inner_(std::move(bytes), 4), failAt_(failAt) {}
  std::size_t readSome(char* buffer, std::size_t size) override {
    // The count is raised before the comparison and so starts at 1; a failAt of 0 never fails.
    if (++reads == failAt_) fail(msg::kDeviceIoError, Where::current());
    return inner_.readSome(buffer, size);
  }
  // Atomic because ReadAhead's own thread raises it while the test's thread may read it.
  std::atomic<int> reads = 0;

 private:
  StringSource inner_;
  int failAt_;
};

TEST(ReadAhead, GivesTheSourceInItsOwnPiecesThenZero) {
  StringSource source("abcdefghij", 4);
  // The buffer has room for two pieces of four bytes, yet each read is expected as a piece of its
  // own.
  const auto readAhead = ReadAhead::start(source, 8);
  ASSERT_NE(readAhead, nullptr);
  EXPECT_EQ(readAll(*readAhead, 8),
            (std::vector<std::string>{"abcd", "efgh", "ij"}));
  std::vector<char> buffer(8);
  // Asking again after the end must give 0 at once, not wait for a piece that will never come.
  EXPECT_EQ(readAhead->next(buffer), 0u);
}

TEST(ReadAhead, StopsAskingAtTheEndAtACtrlZAndAtAFailure) {
  struct Case {
    std::string bytes;
    int failAt;
    int reads;  // how often the source is asked in all
  };
  // The Ctrl-Z literal is split because the f after it would otherwise be read as part of the hex
  // escape.
  const std::vector<Case> cases = {
      {"abcdefgh", 0, 3},             // two pieces, then 0 bytes
      {"abcd\x1a" "fgh12345", 0, 2},  // the Ctrl-Z is in the second piece
      {"abcdefghijkl", 2, 2},         // the second read fails
  };
  for (const Case& c : cases) {
    CountingSource source(c.bytes, c.failAt);
    {
      const auto readAhead = ReadAhead::start(source, 4);
      std::vector<char> buffer(4);
      std::string message;
      // Five calls are more than any case has pieces, so the cases without a failure also ask past
      // the end, which must not reach the source.
      for (int i = 0; i < 5; ++i) {
        message = failureOf([&] { readAhead->next(buffer); });
        if (!message.empty()) break;
      }
      EXPECT_EQ(message, c.failAt ? msg::kDeviceIoError : "") << c.bytes;
    }
    // Compared after the inner block has destroyed readAhead: its threads are joined by then and
    // the count can no longer change.
    EXPECT_EQ(source.reads, c.reads) << c.bytes;
  }
}

TEST(ReadAhead, AFailureComesAfterTheBytesReadBeforeIt) {
  // The third read may already have failed in the background when the first piece is taken; the
  // failure must still wait its turn behind "abcd" and "efgh".
  CountingSource source("abcdefghijkl", 3);
  const auto readAhead = ReadAhead::start(source, 4);
  std::vector<char> buffer(4);
  EXPECT_EQ(readAhead->next(buffer), 4u);
  EXPECT_EQ(std::string(buffer.data(), 4), "abcd");
  EXPECT_EQ(readAhead->next(buffer), 4u);
  EXPECT_EQ(std::string(buffer.data(), 4), "efgh");
  EXPECT_EQ(failureOf([&] { readAhead->next(buffer); }), msg::kDeviceIoError);
}

TEST(ReadAhead, CanBeStoppedBeforeItsBytesAreTaken) {
  for (int taken = 0; taken < 3; ++taken) {
    // A hundred bytes make 25 pieces, so the source is far from its end when readAhead is
    // destroyed and the stop has to come from the destructor.
    CountingSource source(std::string(100, 'x'), 0);
    {
      const auto readAhead = ReadAhead::start(source, 4);
      std::vector<char> buffer(4);
      for (int i = 0; i < taken; ++i) readAhead->next(buffer);
    }
    // One piece ahead of those taken at most.
    EXPECT_LE(source.reads, taken + 1);
  }
}

}  // namespace
}  // namespace vextrel
