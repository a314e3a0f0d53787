#include "logscan/keyword_marks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "logscan/byte_block.h"
#include "logscan/logon_fields.h"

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

// True when an earlier keyword starts as keyword number `index` does.
constexpr bool startsLikeAnEarlier(std::size_t index) {
  for (std::size_t earlier = 0; earlier < index; ++earlier) {
    if (sameStart(startOf(kKeywords[earlier]), startOf(kKeywords[index]))) {
      return true;
    }
  }
  return false;
}

constexpr std::size_t kStartCount = [] {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    if (!startsLikeAnEarlier(i)) ++count;
  }
  return count;
}();

// Each keyword's first two bytes, once.
constexpr std::array<Start, kStartCount> kStarts = [] {
  std::array<Start, kStartCount> starts{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    if (!startsLikeAnEarlier(i)) starts[count++] = startOf(kKeywords[i]);
  }
  return starts;
}();

bool isStart(char first, char second) {
  return std::any_of(kStarts.begin(), kStarts.end(), [=](Start start) {
    return sameStart(start, {first, second});
  });
}

// The keyword starts as markWord compares them: those that share a
// second byte together, and "lo" with "Lo" as one letter in either case.
constexpr std::array<Start, kStartCount> kStartsMarked = {{
    {'l', 'o'},
    {'D', 'o'},
    {'U', 'p'},
    {'E', 'n'},
    {'N', 'E'},
    {'L', 'o'},
    {'I', 'n'},
}};

static_assert(
    [] {
      for (const Start start : kStarts) {
        if (std::none_of(
                kStartsMarked.begin(), kStartsMarked.end(),
                [start](Start marked) { return sameStart(marked, start); })) {
          return false;
        }
      }
      return true;
    }(),
    "markWord compares the start of every keyword");

// The marks of the 64 places from `bytes`, which reads the 65 bytes from
// `bytes`: the places where kStartsMarked stand.
template <typename Block>
VEXTREL_BLOCK_INLINE std::uint64_t markWord(const char* bytes) {
  return markBlocks<Block>(bytes, [](const char* at) VEXTREL_BLOCK_LAMBDA {
    constexpr char kLowerCaseBit = 0x20;
    const Block firsts = loadBlock<Block>(at);
    const Block seconds = loadBlock<Block>(at + 1);
    const Block firstL =
        equalBytes(firsts | blockOf<Block>(kLowerCaseBit), blockOf<Block>('l'));
    return bitsOf(((firstL | equalBytes(firsts, blockOf<Block>('D'))) &
                   equalBytes(seconds, blockOf<Block>('o'))) |
                  (equalBytes(firsts, blockOf<Block>('U')) &
                   equalBytes(seconds, blockOf<Block>('p'))) |
                  ((equalBytes(firsts, blockOf<Block>('E')) |
                    equalBytes(firsts, blockOf<Block>('I'))) &
                   equalBytes(seconds, blockOf<Block>('n'))) |
                  (equalBytes(firsts, blockOf<Block>('N')) &
                   equalBytes(seconds, blockOf<Block>('E'))));
  });
}

#if defined(VEXTREL_WIDE_BLOCKS)
// The bytes of each keyword that the wide blocks tell exactly, each
// keyword's pair a bit of its own, by the two halves of each byte: its
// first and its third. In the log these two let through hardly more places
// than the first three bytes would, for a third fewer lookups.
constexpr std::array<std::size_t, 2> kFilterBytes = {0, 2};

constexpr bool sameFilterBytes(std::string_view a, std::string_view b) {
  return std::all_of(kFilterBytes.begin(), kFilterBytes.end(),
                     [&](std::size_t at) { return a[at] == b[at]; });
}

// True when no keyword before number `index` has its filter bytes.
constexpr bool firstOfItsFilterBytes(std::size_t index) {
  for (std::size_t earlier = 0; earlier < index; ++earlier) {
    if (sameFilterBytes(kKeywords[earlier].text, kKeywords[index].text)) {
      return false;
    }
  }
  return true;
}

constexpr std::size_t kFilterCount = [] {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    count += firstOfItsFilterBytes(i);
  }
  return count;
}();

static_assert(kFilterCount <= 8, "a bit of a byte for each keyword's pair");
static_assert(std::all_of(kKeywords.begin(), kKeywords.end(),
                          [](const Keyword& keyword) {
                            return std::all_of(
                                kFilterBytes.begin(), kFilterBytes.end(),
                                [&](std::size_t at) {
                                  return static_cast<unsigned char>(
                                             keyword.text[at]) < 0x80;
                                });
                          }),
              "the filter bytes of every keyword are below 0x80");

// For each filter byte: the bits of the keywords' pairs whose byte there
// has each high half (the first 16 bytes, written twice) and each low half
// (the next 16, written twice). A byte is that of pair p where the bit of
// p is set in both.
struct NibbleTables {
  std::array<std::array<std::uint8_t, 32>, kFilterBytes.size()> high{};
  std::array<std::array<std::uint8_t, 32>, kFilterBytes.size()> low{};
};

constexpr NibbleTables kNibbleTables = [] {
  NibbleTables tables;
  std::size_t pair = 0;
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    if (!firstOfItsFilterBytes(i)) continue;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << pair++);
    for (std::size_t at = 0; at < kFilterBytes.size(); ++at) {
      const auto byte =
          static_cast<unsigned char>(kKeywords[i].text[kFilterBytes[at]]);
      for (const std::size_t half : {0, 16}) {
        tables.high[at][half + (byte >> 4)] |= bit;
        tables.low[at][half + (byte & 0x0F)] |= bit;
      }
    }
  }
  return tables;
}();

// markWord with wide blocks: the places of the 64 from `bytes` where the
// filter bytes of a keyword stand, which reads the 66 bytes from `bytes`.
VEXTREL_BLOCK_INLINE std::uint64_t markWideWord(const char* bytes) {
  return markBlocks<WideBlock>(bytes, [](const char* at) VEXTREL_BLOCK_LAMBDA {
    const WideBlock lowHalf = blockOf<WideBlock>(0x0F);
    WideBlock pairs = blockOf<WideBlock>(static_cast<char>(0xFF));
    for (std::size_t i = 0; i < kFilterBytes.size(); ++i) {
      const WideBlock block = loadBlock<WideBlock>(at + kFilterBytes[i]);
      const auto* high =
          reinterpret_cast<const char*>(kNibbleTables.high[i].data());
      const auto* low =
          reinterpret_cast<const char*>(kNibbleTables.low[i].data());
      // The lookup takes a byte's low half by itself, or gives 0 for a
      // byte with its high bit set, which no keyword's byte has.
      pairs &= lookUpBytes(loadBlock<WideBlock>(high), (block >> 4) & lowHalf) &
               lookUpBytes(loadBlock<WideBlock>(low), block);
    }
    return ~bitsOf(equalBytes(pairs, WideBlock{}));
  });
}
#endif

constexpr std::size_t kNoPlace = ~std::size_t{0};

// The bytes of the shortest keyword.
constexpr std::size_t kShortestKeyword =
    std::min_element(kKeywords.begin(), kKeywords.end(),
                     [](const Keyword& a, const Keyword& b) {
                       return a.text.size() < b.text.size();
                     })
        ->text.size();

// The pass that marks each block of 64 bytes with `kMarkWord`.
template <std::uint64_t (*kMarkWord)(const char*)>
VEXTREL_BLOCK_INLINE void markEachWord(const char* bytes, std::size_t count,
                                       std::uint64_t* words) {
  for (std::size_t word = 0; word < count; ++word) {
    words[word] = kMarkWord(bytes + word * 64);
  }
}

// A keyword as two blocks, compared at once with the bytes of a place.
constexpr std::size_t kPatternSize = 2 * kByteBlockSize;

struct alignas(64) Pattern {
  std::array<char, kPatternSize> bytes;  // the keyword, then zero bytes
  std::uint32_t keywordBytes;            // a bit for each byte of the keyword
  LineKind kind;
};

static_assert(std::all_of(kKeywords.begin(), kKeywords.end(),
                          [](const Keyword& keyword) {
                            return keyword.text.size() < kPatternSize;
                          }),
              "every keyword fits in a pattern");

// The keywords' patterns, and last one that matches nothing.
constexpr std::size_t kNoPattern = kKeywords.size();
constexpr std::array<Pattern, kKeywords.size() + 1> kPatterns = [] {
  std::array<Pattern, kKeywords.size() + 1> patterns{};
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    const std::string_view text = kKeywords[i].text;
    std::copy(text.begin(), text.end(), patterns[i].bytes.begin());
    patterns[i].keywordBytes = (std::uint32_t{1} << text.size()) - 1;
    patterns[i].kind = kKeywords[i].kind;
  }
  patterns[kNoPattern].keywordBytes = ~std::uint32_t{0};
  patterns[kNoPattern].kind = LineKind::kIgnored;
  return patterns;
}();

// The one pair of keywords that start with the same byte, "logged on" and
// "logged off": the byte where they first differ, and that of the second.
struct SharedStart {
  std::size_t first = kNoPattern;
  std::size_t second = kNoPattern;
  std::size_t at = 0;
  char secondByte = 0;
};

constexpr SharedStart kSharedStart = [] {
  SharedStart shared;
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    for (std::size_t j = i + 1; j < kKeywords.size(); ++j) {
      const std::string_view a = kKeywords[i].text;
      const std::string_view b = kKeywords[j].text;
      if (a[0] != b[0]) continue;
      std::size_t at = 0;
      while (a[at] == b[at]) ++at;
      shared = {i, j, at, b[at]};
    }
  }
  return shared;
}();

static_assert(
    [] {
      int pairs = 0;
      for (std::size_t i = 0; i < kKeywords.size(); ++i) {
        for (std::size_t j = i + 1; j < kKeywords.size(); ++j) {
          pairs += kKeywords[i].text[0] == kKeywords[j].text[0];
        }
      }
      return pairs == 1 && kSharedStart.at < kPatternSize;
    }(),
    "one pair of keywords starts with the same byte");

// For each first byte of a place, the pattern of its keyword, looked up by
// whether the place's byte at kSharedStart.at is that of the second of the
// pair: without a branch, as "logged on" and "logged off" lines come in no
// order a CPU could foresee, and with the place's bytes alone, so that the
// lookup waits for no other.
constexpr std::array<std::array<std::uint8_t, 2>, 256> kPatternOf = [] {
  std::array<std::array<std::uint8_t, 2>, 256> patterns{};
  for (auto& choice : patterns) choice = {kNoPattern, kNoPattern};
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    const auto first = static_cast<unsigned char>(kKeywords[i].text[0]);
    const auto pattern = static_cast<std::uint8_t>(i);
    if (i == kSharedStart.first) {
      patterns[first][0] = pattern;
    } else if (i == kSharedStart.second) {
      patterns[first][1] = pattern;
    } else {
      patterns[first] = {pattern, pattern};
    }
  }
  return patterns;
}();

// keywordAt for the place `at`, which has kPatternSize bytes after it,
// compared through blocks of `Block`.
template <typename Block>
VEXTREL_BLOCK_INLINE LineKind kindOfPlace(const char* at) {
  const Pattern& pattern =
      kPatterns[kPatternOf[static_cast<unsigned char>(*at)]
                          [at[kSharedStart.at] == kSharedStart.secondByte]];
  std::uint32_t equal = 0;
  for (std::size_t i = 0; i < kPatternSize; i += sizeof(Block)) {
    equal |= bitsOf(equalBytes(loadBlock<Block>(at + i),
                               loadBlock<Block>(pattern.bytes.data() + i)))
             << i;
  }
  return (equal & pattern.keywordBytes) == pattern.keywordBytes
             ? pattern.kind
             : LineKind::kIgnored;
}

// keywordAt for one of the few places too near the end of `bytes` for a
// pattern: a call of its own, apart from the loop over the places, so that
// the loop keeps what it holds in registers.
[[gnu::cold, gnu::noinline]] LineKind keywordNearTheEnd(std::string_view bytes,
                                                        std::size_t place) {
  return keywordAt(bytes, place);
}

// The marks of the keyword starts of 64 places with blocks of `Block`.
template <typename Block>
constexpr std::uint64_t (*kStartsWord)(const char*) = markWord<Block>;
#if defined(VEXTREL_WIDE_BLOCKS)
template <>
constexpr std::uint64_t (*kStartsWord<WideBlock>)(const char*) = markWideWord;
#endif

// markKeywordPlaces through blocks of `Block`.
template <typename Block>
VEXTREL_BLOCK_INLINE void markPlaces(std::string_view bytes,
                                     const ByteMarks& lineEnds,
                                     ReaderMarks& marks) {
  marks.places.markInBulk(
      bytes,
      [](const char* from, std::size_t count, std::uint64_t* words)
          VEXTREL_BLOCK_LAMBDA {
            markEachWord<kStartsWord<Block>>(from, count, words);
          },
      [](std::string_view all, std::size_t place) {
        return place + 1 < all.size() && isStart(all[place], all[place + 1]);
      });
  // The places kept stand more than a keyword apart, with a CR between
  // them, which bounds their count; the room for it is kept from the start
  // (MarkedBuffer).
  static_assert(kShortestKeyword >= 8,
                "no more places than MarkedBuffer keeps room for");
  const std::size_t mostValues = bytes.size() / kShortestKeyword + 2;
  if (marks.values.size() < mostValues) marks.values.resize(mostValues);
  std::uint32_t* value = marks.values.data();
  // The CRs before the place kept last, whose value is the last written.
  std::size_t keptRun = kNoPlace;
  marks.places.keepOnly(lineEnds, [&](std::size_t place, std::size_t run) {
    const LineKind kind = place + kPatternSize <= bytes.size()
                              ? kindOfPlace<Block>(bytes.data() + place)
                              : keywordNearTheEnd(bytes, place);
    if (kind == LineKind::kIgnored) return false;
    if (run == keptRun) {
      // Of the keywords before one CR only the first of the kind that
      // comes first tells the line.
      if (kind >= kindOfValue(value[-1])) return false;
      marks.places.unmark(placeOfValue(value[-1]));
      --value;
    }
    *value++ = placeValue(place, kind);
    keptRun = run;
    return true;
  });
  *value = kNoMorePlaces;
}

void markNarrowPlaces(std::string_view bytes, const ByteMarks& lineEnds,
                      ReaderMarks& marks) {
  markPlaces<ByteBlock>(bytes, lineEnds, marks);
}

#if defined(VEXTREL_WIDE_BLOCKS)
VEXTREL_WIDE_PASS void markWidePlaces(std::string_view bytes,
                                      const ByteMarks& lineEnds,
                                      ReaderMarks& marks) {
  markPlaces<WideBlock>(bytes, lineEnds, marks);
}
#endif

// The keyword of logon lines, which comes before every other.
constexpr std::string_view kLogonKeyword = kKeywords[0].text;
static_assert(kKeywords[0].kind == LineKind::kLogon);

// The two bytes of the logon keyword that tell it in a log: of its bytes
// taken two at a time, the pair that the fewest other places of a caller
// log hold where they stand in it ("logged off" has no "n" in the place of
// the last; on the benchmark's date-ordered board 419,773 places against
// 422,205 for the first two and the last byte together).
constexpr std::size_t kLogonTellers[2] = {5, 8};
static_assert(kLogonKeyword[kLogonTellers[0]] == 'd' &&
              kLogonKeyword[kLogonTellers[1]] == 'n');

// The places of the 64 from `bytes` that hold the telling bytes of the
// logon keyword where they stand in it, which reads 64 + 8 bytes and 16
// more; what else the two let through is turned away by the whole keyword.
// Most words hold none, which one test of their blocks tells.
template <typename Block>
VEXTREL_BLOCK_INLINE std::uint64_t markLogonWord(const char* bytes) {
  constexpr std::size_t kBlocks = 64 / sizeof(Block);
  Block found[kBlocks];
  Block any{};
  for (std::size_t i = 0; i < kBlocks; ++i) {
    const char* at = bytes + i * sizeof(Block);
    found[i] = equalBytes(loadBlock<Block>(at + kLogonTellers[0]),
                          blockOf<Block>(kLogonKeyword[kLogonTellers[0]])) &
               equalBytes(loadBlock<Block>(at + kLogonTellers[1]),
                          blockOf<Block>(kLogonKeyword[kLogonTellers[1]]));
    any |= found[i];
  }
  if (!anyByteSet(any)) return 0;
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < kBlocks; ++i) {
    bits |= std::uint64_t{bitsOf(found[i])} << (i * sizeof(Block));
  }
  return bits;
}

// The eight bytes at `at`, which need no alignment.
std::uint64_t wordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// True when a byte of `word` is zero.
constexpr bool holdsZeroByte(std::uint64_t word) {
  return ((word - kEachByte) & ~word & (kEachByte << 7)) != 0;
}

// True when a byte of `word` is `byte`.
constexpr bool holdsByte(std::uint64_t word, char byte) {
  return holdsZeroByte(word ^ (kEachByte * static_cast<std::uint8_t>(byte)));
}

// True when the logon keyword stands at `at`, which has its size of bytes.
bool holdsLogonAt(const char* at) {
  static_assert(kLogonKeyword.size() == sizeof(std::uint64_t) + 1);
  return wordAt(at) == wordAt(kLogonKeyword.data()) &&
         at[sizeof(std::uint64_t)] == kLogonKeyword.back();
}

bool holdsLogon(std::string_view bytes, std::size_t place) {
  return place + kLogonKeyword.size() <= bytes.size() &&
         holdsLogonAt(bytes.data() + place);
}

// The bytes from a logon keyword to the end of its date.
constexpr std::size_t kThroughDate = kMonthOffset + kDateLength;
static_assert(kDateLength == sizeof(std::uint64_t) &&
              kThroughDate <= 3 * sizeof(std::uint64_t));

// True when the bytes from the logon keyword at `place` to the end of its
// date hold no CR and no zero byte, so that they stand in the line as it
// is read; `place` holds the logon keyword, and `place` + kThroughDate is
// at most the size of `bytes`.
// True when the eight bytes at `at` hold no CR and no zero byte.
bool wordReadable(const char* at) {
  const std::uint64_t word = wordAt(at);
  return !holdsZeroByte(word) && !holdsByte(word, '\r');
}

// The keyword is known; two words that overlap cover the bytes after it
// through the date, the second of them the date.
constexpr std::size_t kAfterKeyword = kLogonKeyword.size();
static_assert(kThroughDate - sizeof(std::uint64_t) == kMonthOffset &&
              kAfterKeyword + sizeof(std::uint64_t) >= kMonthOffset);

bool readAsItStands(std::string_view bytes, std::size_t place) {
  const char* at = bytes.data() + place;
  return wordReadable(at + kAfterKeyword) && wordReadable(at + kMonthOffset);
}

// A logon keyword that begins a line, whose date the logon keywords of the
// lines after it are compared with.
class HeadLogon {
 public:
  explicit HeadLogon(std::string_view bytes) : bytes_(bytes) {}

  // Makes the logon keyword at `place` the head. Its bytes through its
  // date are told once, as many lines after it may have its date.
  void set(std::size_t place) {
    readable_ =
        place + kThroughDate <= bytes_.size() && readAsItStands(bytes_, place);
    if (!readable_) return;
    const char* at = bytes_.data() + place;
    beforeDate_ = wordAt(at + kAfterKeyword);
    date_ = wordAt(at + kMonthOffset);
  }

  // True when the logon keyword at `later` is followed by the same date as
  // this one, and the bytes from each keyword to the end of its date hold
  // no CR and no zero byte, so that they stand in the line as it is read.
  bool sameDateAs(std::size_t later) const {
    if (!readable_ || later + kThroughDate > bytes_.size()) return false;
    const char* at = bytes_.data() + later;
    if (wordAt(at + kMonthOffset) != date_) return false;
    // The later date is this one's, so only the bytes before it are left;
    // where they are this one's too, as in most lines, so is their
    // readability.
    return wordAt(at + kAfterKeyword) == beforeDate_ ||
           wordReadable(at + kAfterKeyword);
  }

 private:
  std::string_view bytes_;
  // The bytes of the head through its date stand in its line as it is
  // read; none stand so before the first head is set.
  bool readable_ = false;
  std::uint64_t beforeDate_ = 0;  // the bytes after its keyword
  std::uint64_t date_ = 0;
};

// True when a CR of `lineEnds` stands at or after `since` and before
// `place`. Most logon keywords have the CR that ends the line before them
// in the 64 bytes before them, which are looked at first.
bool lineEndBetween(const ByteMarks& lineEnds, std::size_t since,
                    std::size_t place) {
  if (place >= 64) {
    // Bit i for the byte at place - 64 + i.
    const std::uint64_t before = lineEnds.window(place - 64, 64);
    if (before != 0) {
      return place - 1 - static_cast<std::size_t>(std::countl_zero(before)) >=
             since;
    }
  }
  return lineEnds.next(since, place) < place;
}

// markLogonStops through blocks of `Block`: the places of each block of 64
// bytes are told and kept or not in the same loop that finds them, while
// the block's bytes are at hand.
template <typename Block>
VEXTREL_BLOCK_INLINE void markStops(std::string_view bytes,
                                    const ByteMarks& lineEnds,
                                    ReaderMarks& marks) {
  // The first logon keyword of the last line that had one and began in
  // this buffer, and whether the line of the last keyword is left out.
  HeadLogon head(bytes);
  bool leftOut = false;
  // The last logon keyword, or the start of the buffer before the first.
  std::size_t previous = 0;
  // True when the place of a logon keyword, found in order, is a stop; a
  // place of the words a pass takes whole has the keyword's bytes after it.
  const auto keep = [&](std::size_t place,
                        auto inWholeWords) VEXTREL_BLOCK_LAMBDA {
    if (inWholeWords ? !holdsLogonAt(bytes.data() + place)
                     : !holdsLogon(bytes, place)) {
      return false;
    }
    // A CR since the keyword before, or before the first one: looking back
    // no further keeps the pass linear.
    const bool lineEndBefore = lineEndBetween(lineEnds, previous, place);
    previous = place;
    // The other logon keywords of a line go as its first one goes; the
    // first line of the buffer, which may have begun in the buffer before,
    // is a stop, and no head.
    if (!lineEndBefore) return !leftOut;
    leftOut = head.sameDateAs(place);
    if (leftOut) return false;
    head.set(place);
    return true;
  };
  marks.stops.markInBulk(
      bytes,
      [&](const char* from, std::size_t count, std::uint64_t* words)
          VEXTREL_BLOCK_LAMBDA {
            for (std::size_t word = 0; word < count; ++word) {
              std::uint64_t kept = 0;
              for (std::uint64_t bits = markLogonWord<Block>(from + word * 64);
                   bits != 0; bits &= bits - 1) {
                const int bit = std::countr_zero(bits);
                if (keep(word * 64 + static_cast<std::size_t>(bit),
                         std::true_type())) {
                  kept |= bits & (~bits + 1);
                }
              }
              words[word] = kept;
            }
          },
      [&](std::string_view, std::size_t place) {
        return keep(place, std::false_type());
      });
}

void markNarrowStops(std::string_view bytes, const ByteMarks& lineEnds,
                     ReaderMarks& marks) {
  markStops<ByteBlock>(bytes, lineEnds, marks);
}

#if defined(VEXTREL_WIDE_BLOCKS)
VEXTREL_WIDE_PASS void markWideStops(std::string_view bytes,
                                     const ByteMarks& lineEnds,
                                     ReaderMarks& marks) {
  markStops<WideBlock>(bytes, lineEnds, marks);
}
#endif

}  // namespace

void markLogonStops(std::string_view bytes, const ByteMarks& lineEnds,
                    ReaderMarks& marks) {
  markLogonStopsWith(hostBlockWidth(), bytes, lineEnds, marks);
}

void markLogonStopsWith(BlockWidth width, std::string_view bytes,
                        const ByteMarks& lineEnds, ReaderMarks& marks) {
#if defined(VEXTREL_WIDE_BLOCKS)
  if (width == BlockWidth::kWide) {
    markWideStops(bytes, lineEnds, marks);
    return;
  }
#endif
  (void)width;
  markNarrowStops(bytes, lineEnds, marks);
}

void markKeywordPlaces(std::string_view bytes, const ByteMarks& lineEnds,
                       ReaderMarks& marks) {
  markKeywordPlacesWith(hostBlockWidth(), bytes, lineEnds, marks);
}

void markKeywordPlacesWith(BlockWidth width, std::string_view bytes,
                           const ByteMarks& lineEnds, ReaderMarks& marks) {
#if defined(VEXTREL_WIDE_BLOCKS)
  if (width == BlockWidth::kWide) {
    markWidePlaces(bytes, lineEnds, marks);
    return;
  }
#endif
  (void)width;
  markNarrowPlaces(bytes, lineEnds, marks);
}

}  // namespace vextrel
