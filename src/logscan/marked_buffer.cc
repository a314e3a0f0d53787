#include "logscan/marked_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "logscan/byte_block.h"
#include "text/line_rules.h"
#include "text/text.h"

namespace vextrel {

namespace {

// What one pass over a buffer finds besides its CRs. A CR is data only
// after an LF that is data, and an LF is data unless it follows a CR that
// ends a line, so the first CR that is data stands right after an LF that
// stands right after a byte other than CR (or the start of the buffer): a
// doubtful CR.
struct Findings {
  std::size_t firstZero;
  std::size_t firstDoubtfulReturn;
  // Where the first run of bytes without a CR long enough for a line too
  // long to read starts.
  std::size_t firstLongRun;
  std::size_t firstEndMark;  // the first Ctrl-Z
  // Where the run of bytes without a CR that the pass is in started.
  std::size_t runStart = 0;
  // The size of the buffer, which a finding not found is.
  std::size_t size;

  explicit Findings(std::size_t bufferSize)
      : firstZero(bufferSize),
        firstDoubtfulReturn(bufferSize),
        firstLongRun(bufferSize),
        firstEndMark(bufferSize),
        size(bufferSize) {}

  // Takes in the run of bytes without a CR from `start` to the CR at `end`
  // (or the end of the buffer).
  void takeRun(std::size_t start, std::size_t end) {
    if (end - start >= kLongRun && firstLongRun > start) firstLongRun = start;
  }

  // Takes in the CRs from `first` to `last`, the first and last CR of a
  // stretch of the buffer after the run the pass is in.
  void takeReturns(std::size_t first, std::size_t last) {
    takeRun(runStart, first);
    runStart = last + 1;
  }

  // Sets `finding` to `position` unless it is set already: the positions
  // come in order.
  void takeFirst(std::size_t& finding, std::size_t position) {
    if (finding == size) finding = position;
  }

  static constexpr std::size_t kLongRun =
      static_cast<std::size_t>(kMaxTextLength);
};

// The CR, LF, zero-byte and Ctrl-Z bits of the 64 bytes at `at`, through
// blocks of `Block`.
struct WordBits {
  std::uint64_t returns = 0;
  std::uint64_t feeds = 0;
  std::uint64_t zeros = 0;
  std::uint64_t endMarks = 0;
};

template <typename Block>
VEXTREL_BLOCK_INLINE WordBits wordBitsAt(const char* at) {
  const Block returns = blockOf<Block>(kCarriageReturn);
  const Block feeds = blockOf<Block>(kLineFeed);
  const Block zeros = blockOf<Block>(0);
  const Block endMarks = blockOf<Block>(kEndOfFileMark);
  WordBits bits;
  for (std::size_t i = 0; i < 64; i += sizeof(Block)) {
    const Block block = loadBlock<Block>(at + i);
    bits.returns |= std::uint64_t{bitsOf(equalBytes(block, returns))} << i;
    bits.feeds |= std::uint64_t{bitsOf(equalBytes(block, feeds))} << i;
    bits.zeros |= std::uint64_t{bitsOf(equalBytes(block, zeros))} << i;
    bits.endMarks |= std::uint64_t{bitsOf(equalBytes(block, endMarks))} << i;
  }
  return bits;
}

// The CRs of the 64 bytes at `at`, which start at `start` in the buffer
// and have 16 bytes after them; takes in their zero bytes, Ctrl-Zs and
// doubtful CRs, and a doubtful CR right after them. `returnsBefore` holds
// the CR bits of the two bytes before them.
template <typename Block>
VEXTREL_BLOCK_INLINE std::uint64_t lookCloserAt(const char* at,
                                                std::size_t start,
                                                std::uint64_t returnsBefore,
                                                Findings& found) {
  const WordBits bits = wordBitsAt<Block>(at);
  // The LFs that no CR comes before, and the CRs right after them.
  const std::uint64_t loneFeeds =
      bits.feeds & ~(bits.returns << 1 | returnsBefore >> 1);
  const std::uint64_t doubtful = bits.returns & loneFeeds << 1;
  if (doubtful != 0) {
    found.takeFirst(found.firstDoubtfulReturn,
                    start + std::countr_zero(doubtful));
  } else if (loneFeeds >> 63 != 0 && at[64] == kCarriageReturn) {
    found.takeFirst(found.firstDoubtfulReturn, start + 64);
  }
  if (bits.zeros != 0) {
    found.takeFirst(found.firstZero, start + std::countr_zero(bits.zeros));
  }
  if (bits.endMarks != 0) {
    found.takeFirst(found.firstEndMark,
                    start + std::countr_zero(bits.endMarks));
  }
  return bits.returns;
}

// Takes in the runs without a CR of the `count` words of CR marks from
// `words`, the first of a buffer: found.runStart is where the run after
// them starts.
void takeRunsOfWords(const std::uint64_t* words, std::size_t count,
                     Findings& found) {
  for (std::size_t word = 0; word < count; ++word) {
    if (words[word] != 0) {
      found.takeReturns(word * 64 + std::countr_zero(words[word]),
                        word * 64 + 63 - std::countl_zero(words[word]));
    }
  }
}

// The words without a CR a pass has met. A run long enough to tell fills
// more words in a row without a CR than kWordsOfLongRun, even less the
// bytes after the words (fewer than 80) and the two words it starts and
// ends in: the runs are measured only where the words hold as many.
struct BareWords {
  static constexpr std::size_t kWordsOfLongRun = 256;
  static_assert(kWordsOfLongRun * 64 + 2 * 64 + 80 < Findings::kLongRun);
  static constexpr std::size_t kNoWord = ~std::size_t{0};

  // Takes in the word numbered `word`, which has no CR.
  void take(std::size_t word) {
    inRow = last == word - 1 ? inRow + 1 : 1;
    last = word;
    runsToMeasure |= inRow >= kWordsOfLongRun;
  }

  // The last word without a CR and how many stand in a row up to it.
  std::size_t last = kNoWord;
  std::size_t inRow = 0;
  bool runsToMeasure = false;
};

// Marks in `words` the CRs of the `kWords` blocks of 64 bytes at `bytes`
// + 64 * `word`, after the first of the buffer and with 16 bytes after
// them, and takes in their zero bytes, Ctrl-Zs, doubtful CRs and words
// without a CR, through blocks of `Block`. In a sound log every LF follows
// a CR and no byte is zero or a Ctrl-Z, so the words are first told apart
// by their CRs and one test of whether they hold an LF after a byte other
// than CR, a zero byte or a Ctrl-Z, each byte compared with the byte before
// it at once: only where they hold one are they looked at closer. A
// doubtful CR right after a word stands after an LF of the word, which the
// closer look takes in.
template <typename Block, std::size_t kWords>
VEXTREL_BLOCK_INLINE void findInSomeWords(const char* bytes, std::size_t word,
                                          std::uint64_t* words, Findings& found,
                                          BareWords& bare) {
  const Block returns = blockOf<Block>(kCarriageReturn);
  const Block feeds = blockOf<Block>(kLineFeed);
  const Block zeros = blockOf<Block>(0);
  const Block endMarks = blockOf<Block>(kEndOfFileMark);
  const char* at = bytes + word * 64;
  std::uint64_t returnBits[kWords] = {};
  Block odd{};
  // The least of the bytes and of the bytes changed so that a Ctrl-Z is
  // zero: zero where a byte is zero or a Ctrl-Z.
  Block least = blockOf<Block>(static_cast<char>(0xFF));
  for (std::size_t i = 0; i < kWords * 64; i += sizeof(Block)) {
    const Block block = loadBlock<Block>(at + i);
    const Block returnBefore =
        equalBytes(loadBlock<Block>(at + i - 1), returns);
    returnBits[i / 64] |= std::uint64_t{bitsOf(equalBytes(block, returns))}
                          << i % 64;
    odd |= equalBytes(block, feeds) & ~returnBefore;
    const Block asZero = block ^ endMarks;
    least = least < block ? least : block;
    least = least < asZero ? least : asZero;
  }
  odd |= equalBytes(least, zeros);
  if (anyByteSet(odd)) [[unlikely]] {
    for (std::size_t k = 0; k < kWords; ++k) {
      const std::uint64_t before = k == 0 ? words[word - 1] : returnBits[k - 1];
      returnBits[k] = lookCloserAt<Block>(at + k * 64, (word + k) * 64,
                                          before >> 62, found);
    }
  }
  for (std::size_t k = 0; k < kWords; ++k) {
    if (returnBits[k] == 0) [[unlikely]] {
      bare.take(word + k);
    }
    words[word + k] = returnBits[k];
  }
}

// Marks in `words` the CRs of the `count` blocks of 64 bytes from `bytes`,
// the first of a buffer, and takes in their zero bytes, Ctrl-Zs, doubtful
// CRs and runs without a CR, through blocks of `Block`, two words at a
// time (findInSomeWords). A run without a CR long enough to tell spans
// hundreds of words without one, so the runs are measured word by word
// only in a buffer that has a stretch of such words that long.
template <typename Block>
VEXTREL_BLOCK_INLINE void findInWords(const char* bytes, std::size_t count,
                                      std::uint64_t* words, Findings& found) {
  if (count == 0) return;
  BareWords bare;
  // The first word has no byte before it to compare with.
  words[0] = lookCloserAt<Block>(bytes, 0, 0, found);
  std::size_t word = 1;
  for (; word + 2 <= count; word += 2) {
    findInSomeWords<Block, 2>(bytes, word, words, found, bare);
  }
  if (word < count) findInSomeWords<Block, 1>(bytes, word, words, found, bare);
  if (bare.runsToMeasure) {
    takeRunsOfWords(words, count, found);
    return;
  }
  // No run is long enough to tell; the one after the words starts after
  // the last CR of their last word with one.
  for (word = count; word-- > 0;) {
    if (words[word] != 0) {
      found.runStart = word * 64 + 64 - std::countl_zero(words[word]);
      return;
    }
  }
}

void findInNarrowWords(const char* bytes, std::size_t count,
                       std::uint64_t* words, Findings& found) {
  findInWords<ByteBlock>(bytes, count, words, found);
}

#if defined(VEXTREL_WIDE_BLOCKS)
VEXTREL_WIDE_PASS void findInWideWords(const char* bytes, std::size_t count,
                                       std::uint64_t* words, Findings& found) {
  findInWords<WideBlock>(bytes, count, words, found);
}
#endif

// Marks the CRs of `buffer` and finds its zero bytes, its doubtful CRs and
// its long runs without a CR, in one pass through blocks of `width`.
Findings markLineEnds(BlockWidth width, MarkedBuffer& buffer) {
  const std::string_view bytes = buffer.read();
  Findings found(bytes.size());
  buffer.lineEnds.markInBulk(
      bytes,
      [&](const char* from, std::size_t count, std::uint64_t* words) {
#if defined(VEXTREL_WIDE_BLOCKS)
        if (width == BlockWidth::kWide) {
          findInWideWords(from, count, words, found);
          return;
        }
#endif
        (void)width;
        findInNarrowWords(from, count, words, found);
      },
      [&](std::string_view all, std::size_t position) {
        if (all[position] == 0) {
          found.firstZero = std::min(found.firstZero, position);
        }
        if (all[position] == kEndOfFileMark) {
          found.firstEndMark = std::min(found.firstEndMark, position);
        }
        const bool isReturn = all[position] == kCarriageReturn;
        if (!isReturn) return false;
        if (position >= 1 && all[position - 1] == kLineFeed &&
            (position < 2 || all[position - 2] != kCarriageReturn)) {
          found.firstDoubtfulReturn =
              std::min(found.firstDoubtfulReturn, position);
        }
        found.takeReturns(position, position);
        return true;
      });
  // The run the buffer ends in.
  found.takeReturns(bytes.size(), bytes.size());
  return found;
}

}  // namespace

MarkedBuffer::MarkedBuffer(std::size_t capacity) : bytes(capacity) {
  lineEnds.reserve(capacity);
  marks.places.reserve(capacity);
  marks.values.reserve(capacity / 8 + 2);
  marks.stops.reserve(capacity);
}

void readIntoBuffer(ByteSource& source, MarkedBuffer& buffer) {
  const FileBytes got =
      readFileBytes(source, buffer.bytes.data(), buffer.bytes.size());
  buffer.size = got.size;
  buffer.endMark = got.endMark;
  buffer.endMarkUnsought = false;
}

void readIntoBufferToMark(ByteSource& source, MarkedBuffer& buffer) {
  buffer.size = source.readSome(buffer.bytes.data(), buffer.bytes.size());
  buffer.endMark = false;
  buffer.endMarkUnsought = true;
}

void markBuffer(const BufferMarker& marker, MarkedBuffer& buffer) {
  markBufferWith(hostBlockWidth(), marker, buffer);
}

void markBufferWith(BlockWidth width, const BufferMarker& marker,
                    MarkedBuffer& buffer) {
  buffer.placesMarked = false;
  const Findings found = markLineEnds(width, buffer);
  if (buffer.endMarkUnsought) {
    buffer.endMarkUnsought = false;
    if (found.firstEndMark < buffer.size) {
      // The file ends at the Ctrl-Z: the bytes before it are marked again,
      // as if the reading had cut them there.
      buffer.size = found.firstEndMark;
      buffer.endMark = true;
      markBufferWith(width, marker, buffer);
      return;
    }
  }
  buffer.firstZero = found.firstZero;
  buffer.plainEnd = std::min(
      {found.firstZero, found.firstDoubtfulReturn, found.firstLongRun});
  buffer.stopsMarked = static_cast<bool>(marker);
  if (marker) marker(buffer.read(), buffer.lineEnds, buffer.marks);
}

void markPlaces(const BufferMarker& marker, MarkedBuffer& buffer) {
  if (marker) marker(buffer.read(), buffer.lineEnds, buffer.marks);
  buffer.placesMarked = true;
}

}  // namespace vextrel
