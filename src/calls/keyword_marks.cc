/*
 * Marks the places in a buffer where the first two bytes of a keyword stand, testing whole blocks
 * at once. The pairs are drawn from kKeywords at compile time, and both markWord and isStart test
 * against them, so the two agree on a place. A mark is only a candidate: the "lo" of "long" gets
 * one too.
 */
#include "calls/keyword_marks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "text/byte_block.h"

namespace vextrel {

namespace {

// Where a keyword may start: the first two bytes of one.
struct Start {
  char first;
  char second;
};

constexpr bool sameStart(Start a, Start b) {
  return a.first == b.first && a.second == b.second;
}

constexpr Start startOf(const Keyword& keyword) {
  return {keyword.text[0], keyword.text[1]};
}

// Counted apart, as an array's size must be known before it is filled. "logged on" and "logged
// off" share "lo", which counts once.
constexpr std::size_t kStartCount = [] {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i; ++j) {
      seen = seen || sameStart(startOf(kKeywords[j]), startOf(kKeywords[i]));
    }
    if (!seen) ++count;
  }
  return count;
}();

// Each keyword's first two bytes, once.
constexpr std::array<Start, kStartCount> kStarts = [] {
  std::array<Start, kStartCount> starts{};
  std::size_t count = 0;
  for (const Keyword& keyword : kKeywords) {
    const Start start = startOf(keyword);
    // Only the filled entries are searched, so the zeroed rest can't pass for a start already
    // seen.
    if (std::none_of(starts.begin(), starts.begin() + count,
                     [start](Start s) { return sameStart(s, start); })) {
      starts[count++] = start;
    }
  }
  return starts;
}();

bool isStart(char first, char second) {
  return std::any_of(kStarts.begin(), kStarts.end(), [=](Start start) {
    return sameStart(start, {first, second});
  });
}

// The marks of the 64 places from `bytes`, which reads 65 bytes and 15
// more.
std::uint64_t markWord(const char* bytes) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 64; i += kByteBlockSize) {
    const ByteBlock firsts = loadBlock(bytes + i);
    const ByteBlock seconds = loadBlock(bytes + i + 1);
    ByteBlock marked{};
    for (const Start start : kStarts) {
      marked |= equalBytes(firsts, blockOf(start.first)) &
                equalBytes(seconds, blockOf(start.second));
    }
    // Bit n of the word stands for bytes[n], so a block's bits move up by its offset.
    bits |= std::uint64_t{bitsOf(marked)} << i;
  }
  return bits;
}

}  // namespace

void markKeywordPlaces(std::string_view bytes, ByteMarks& places) {
  places.mark(bytes, markWord, [](std::string_view all, std::size_t place) {
    // The last byte has no second one to pair with, so it gets no mark here.
    return place + 1 < all.size() && isStart(all[place], all[place + 1]);
  });
}

}  // namespace vextrel
