/*
 * Checks ByteMarks against plain loops over the same bytes, on random buffers whose fixed seeds
 * make a failure repeatable and whose sizes lie around the borders of words and tail. Other tests
 * place their marks by hand, so that far searches, marking again and the unmarking in keepOnly()
 * can be followed position by position.
 */
#include "logscan/byte_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/mark_byte.h"

namespace vextrel {
namespace {

using testing::markedBefore;
using testing::positionsOf;

// Draws each byte evenly from the places of `alphabet`, so a letter written twice comes twice as
// often: "kk\r\rxyzxyz" makes one byte in five a 'k'. The alphabet must not be empty, as its size
// less one would wrap around.
std::string randomBytes(std::mt19937& random, std::size_t size,
                        std::string_view alphabet) {
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string bytes(size, ' ');
  for (char& byte : bytes) byte = alphabet[pick(random)];
  return bytes;
}

// Sizes around the whole words and the tail the pass treats apart.
const std::vector<std::size_t> kSizes = {0,   1,   15,  16,  17,   63,   64,
                                         65,  79,  80,  81,  127,  128,  129,
                                         143, 144, 145, 200, 1000, 4099, 20000};

TEST(ByteMarks, MarkByteMarksEveryPlaceOfTheByteAndNoOther) {
  std::mt19937 random(7);
  // In markInBulk() 79 bytes give no whole word, 80 give one and 144 give two, so the sizes stand
  // on both sides of each change.
  for (const std::size_t size : kSizes) {
    // The alphabets go from every byte marked to none. In the fourth, \x0d is \r again, so about
    // half the bytes are marks, among others with their high bit set.
    for (const std::string_view alphabet :
         {std::string_view("\r"), std::string_view("ab\r"),
          std::string_view("abcdefgh\r"), std::string_view("\xff\x80\r\x0d"),
          std::string_view("xyz")}) {
      const std::string bytes = randomBytes(random, size, alphabet);
      ByteMarks marks;
      testing::markByte(marks, bytes, '\r');
      EXPECT_EQ(markedBefore(marks, bytes.size()), positionsOf(bytes, '\r'))
          << "size " << size << " alphabet " << alphabet;
    }
  }
}

TEST(ByteMarks, NextLastCountAndWindowAgreeWithLookingAtEveryByte) {
  std::mt19937 random(11);
  // Marks dense, and sparse enough that many words hold none.
  const std::string sparse = std::string(299, 'a') + "\r";
  // With one mark in 300 bytes on average, gaps often span several words, which takes the searches
  // past their first 64 positions and into the steps of four words.
  for (const std::string_view alphabet : {"abcdefghij\r", sparse.c_str()})
    for (const std::size_t size : kSizes) {
      if (size == 0) continue;
      const std::string bytes = randomBytes(random, size, alphabet);
      ByteMarks marks;
      testing::markByte(marks, bytes, '\r');
      std::uniform_int_distribution<std::size_t> positionOf(0, size);
      for (int i = 0; i < 200; ++i) {
        // The two are drawn apart, so `from` is often at or past `limit`; both searches must then
        // answer `limit`.
        const std::size_t from = positionOf(random);
        const std::size_t limit = positionOf(random);
        std::size_t expected = std::min(from, limit);
        while (expected < limit && bytes[expected] != '\r') ++expected;
        if (from >= limit) expected = limit;
        EXPECT_EQ(marks.next(from, limit), expected)
            << "from " << from << " limit " << limit << " size " << size;
        std::size_t lastExpected = limit;
        for (std::size_t at = from; at < limit; ++at) {
          if (bytes[at] == '\r') lastExpected = at;
        }
        EXPECT_EQ(marks.last(from, limit), lastExpected)
            << "from " << from << " limit " << limit << " size " << size;
        EXPECT_EQ(marks.countBefore(from),
                  positionsOf(bytes.substr(0, from), '\r').size())
            << "from " << from << " size " << size;
        if (from == size) continue;
        // Both 0 and 64 can be drawn: a length of 0 must give no marks, and 64 takes the branch of
        // window() without a mask, since a shift by 64 is undefined.
        const std::size_t length = std::min<std::size_t>(
            size - from,
            std::uniform_int_distribution<std::size_t>(0, 64)(random));
        std::uint64_t window = 0;
        for (std::size_t j = 0; j < length; ++j) {
          if (bytes[from + j] == '\r') window |= std::uint64_t{1} << j;
        }
        EXPECT_EQ(marks.window(from, length), window)
            << "from " << from << " length " << length << " size " << size;
      }
    }
}

TEST(ByteMarks, NextAndLastFindMarksFarAwayAndStopAtTheLimit) {
  std::string bytes(1000, 'x');
  for (const std::size_t at : {5, 64, 700}) bytes[at] = '\r';
  ByteMarks marks;
  testing::markByte(marks, bytes, '\r');
  struct Case {
    std::size_t from, limit, next, last;
  };
  // From 65 to 650 the forward search reaches the word of positions 640 to 703 and finds 700
  // there, yet must answer 650. From 65 to 700 the mark stands at the limit itself and does not
  // count. From 0 to 1000 the backward search sees nothing from 936 on and goes back word by word
  // to 700.
  const std::vector<Case> cases = {
      {0, 1000, 5, 700},        {6, 1000, 64, 700},
      {65, 700, 700, 700},      {65, 650, 650, 650},
      {701, 1000, 1000, 1000},  {0, 64, 5, 5},
      {6, 64, 64, 64},          {5, 5, 5, 5},
      {1000, 1000, 1000, 1000}, {800, 500, 500, 500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(marks.next(c.from, c.limit), c.next) << c.from << "-" << c.limit;
    EXPECT_EQ(marks.last(c.from, c.limit), c.last) << c.from << "-" << c.limit;
  }
  // The same size keeps enough words for searches up to 1000, which now find nothing and answer
  // the limit.
  marks.clear(bytes.size());
  EXPECT_EQ(marks.next(0, 1000), 1000u);
  EXPECT_EQ(marks.last(0, 1000), 1000u);
}

// Both buffers have 300 bytes, so the words are reused at the same count and resizing clears none
// of them: each old mark has to be overwritten or zeroed by the second pass.
TEST(ByteMarks, MarkingAgainForgetsTheEarlierMarks) {
  ByteMarks marks;
  testing::markByte(marks, std::string(300, '\r'), '\r');
  const std::string bytes = std::string(299, 'x') + "\r";
  testing::markByte(marks, bytes, '\r');
  EXPECT_EQ(markedBefore(marks, bytes.size()), std::vector<std::size_t>{299});
}

TEST(ByteMarks, KeepOnlyUnmarksThePositionsItIsToldTo) {
  std::string bytes(300, 'x');
  for (const std::size_t at : {0, 5, 63, 64, 65, 130, 299}) bytes[at] = '\r';
  ByteMarks marks;
  testing::markByte(marks, bytes, '\r');
  // No byte of the buffer is '\0', so this has no marks, but it has as many words as `marks`,
  // which keepOnly() asserts.
  ByteMarks noEnds;
  testing::markByte(noEnds, bytes, '\0');
  std::vector<std::size_t> asked;
  marks.keepOnly(noEnds, [&](std::size_t at, std::size_t) {
    asked.push_back(at);
    return at % 5 == 0;
  });
  // Every mark is asked about in order, those after a dropped one too; 63, 64 and 299 are then
  // gone, as they are no multiples of five.
  EXPECT_EQ(asked, positionsOf(bytes, '\r'));
  EXPECT_EQ(markedBefore(marks, bytes.size()),
            (std::vector<std::size_t>{0, 5, 65, 130}));
}

TEST(ByteMarks, KeepOnlyLetsAPositionUnmarkOneKeptBefore) {
  std::string bytes(300, 'x');
  for (const std::size_t at : {3, 10, 63, 64, 200, 299}) bytes[at] = '\r';
  ByteMarks marks;
  testing::markByte(marks, bytes, '\r');
  // Each position replaces the one kept before it, in its own word or an
  // earlier one, except 200, which is dropped itself.
  ByteMarks noEnds;
  testing::markByte(noEnds, bytes, '\0');
  // The size stands for no position kept yet, as no mark can have it.
  std::size_t kept = bytes.size();
  marks.keepOnly(noEnds, [&](std::size_t at, std::size_t) {
    if (at == 200) return false;
    if (kept != bytes.size() && at != 64) marks.unmark(kept);
    kept = at;
    return true;
  });
  // 10 unmarks 3, and 63 unmarks 10. 64 leaves 63 in place, 200 is dropped without becoming the
  // kept one, and 299 therefore unmarks 64, three words back.
  EXPECT_EQ(markedBefore(marks, bytes.size()),
            (std::vector<std::size_t>{63, 299}));
}

TEST(ByteMarks, KeepOnlyTellsHowManyEndsStandBefore) {
  std::mt19937 random(13);
  for (const std::size_t size : kSizes) {
    const std::string bytes = randomBytes(random, size, "kk\r\rxyzxyz");
    ByteMarks places;
    ByteMarks ends;
    testing::markByte(places, bytes, 'k');
    testing::markByte(ends, bytes, '\r');
    std::vector<std::size_t> asked;
    std::vector<std::size_t> kept;
    places.keepOnly(ends, [&](std::size_t at, std::size_t endsBefore) {
      asked.push_back(at);
      // Unmarking places leaves `ends` as it was, so countBefore() gives an independent count at
      // any point of the walk.
      EXPECT_EQ(endsBefore, ends.countBefore(at)) << "size " << size;
      // Dropping by the count itself, after an odd number of ends, mixes kept and dropped places
      // within one word.
      if (endsBefore % 2 != 0) return false;
      kept.push_back(at);
      return true;
    });
    EXPECT_EQ(asked, positionsOf(bytes, 'k')) << "size " << size;
    EXPECT_EQ(markedBefore(places, bytes.size()), kept) << "size " << size;
  }
}

}  // namespace
}  // namespace vextrel
