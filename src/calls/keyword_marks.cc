#include "calls/keyword_marks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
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
    bits |= std::uint64_t{bitsOf(marked)} << i;
  }
  return bits;
}

}  // namespace

void KeywordMarks::markPlaces(std::string_view bytes) {
  places_.mark(bytes, markWord,
               [](std::string_view all, std::size_t place) {
                 return place + 1 < all.size() &&
                        isStart(all[place], all[place + 1]);
               });
}

LineClass KeywordMarks::classify(std::string_view line,
                                 const LineReader& log) {
  if (log.refills() != refills_) {
    refills_ = log.refills();
    buffer_ = log.bufferBytes();
    markPlaces(buffer_);
  }
  const std::less<const char*> before;
  const char* bufferEnd = buffer_.data() + buffer_.size();
  if (before(line.data(), buffer_.data()) ||
      before(bufferEnd, line.data() + line.size())) {
    return classifyLine(line);
  }
  if (isSeparatorLine(line)) return {LineKind::kSeparator, 0};
  const std::size_t offset =
      static_cast<std::size_t>(line.data() - buffer_.data());
  LineClass found;
  if (line.size() <= 64) {
    for (std::uint64_t places = places_.window(offset, line.size());
         places != 0; places &= places - 1) {
      const std::size_t place = std::countr_zero(places);
      keepKeyword(keywordAt(line, place), place, found);
    }
    return found;
  }
  const std::size_t end = offset + line.size();
  for (std::size_t place = places_.next(offset, end); place < end;
       place = places_.next(place + 1, end)) {
    keepKeyword(keywordAt(line, place - offset), place - offset, found);
  }
  return found;
}

}  // namespace vextrel
