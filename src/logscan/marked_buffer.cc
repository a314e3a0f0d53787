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
  // Where the run of bytes without a CR that the pass is in started.
  std::size_t runStart = 0;
  // The size of the buffer, which a finding not found is.
  std::size_t size;

  explicit Findings(std::size_t bufferSize)
      : firstZero(bufferSize),
        firstDoubtfulReturn(bufferSize),
        firstLongRun(bufferSize),
        size(bufferSize) {}

  // Takes in the CRs from `first` to `last`, the first and last CR of a
  // stretch of the buffer.
  void takeReturns(std::size_t first, std::size_t last) {
    if (first - runStart >= kLongRun && firstLongRun > runStart) {
      firstLongRun = runStart;
    }
    runStart = last + 1;
  }

  static constexpr std::size_t kLongRun =
      static_cast<std::size_t>(kMaxTextLength);
};

// The CR, LF and zero-byte bits of the 64 bytes at `at`, through blocks of
// `Block`.
struct WordBits {
  std::uint64_t returns = 0;
  std::uint64_t feeds = 0;
  std::uint64_t zeros = 0;
};

template <typename Block>
VEXTREL_BLOCK_INLINE WordBits wordBitsAt(const char* at) {
  const Block returns = blockOf<Block>(kCarriageReturn);
  const Block feeds = blockOf<Block>(kLineFeed);
  const Block zeros = blockOf<Block>(0);
  WordBits bits;
  for (std::size_t i = 0; i < 64; i += sizeof(Block)) {
    const Block block = loadBlock<Block>(at + i);
    bits.returns |= std::uint64_t{bitsOf(equalBytes(block, returns))} << i;
    bits.feeds |= std::uint64_t{bitsOf(equalBytes(block, feeds))} << i;
    bits.zeros |= std::uint64_t{bitsOf(equalBytes(block, zeros))} << i;
  }
  return bits;
}

// Marks in `words` the CRs of the `count` blocks of 64 bytes from `bytes`,
// the first of a buffer, and takes in their zero bytes, doubtful CRs and
// runs without a CR, through blocks of `Block`. In a sound log every LF
// follows a CR and no byte is zero, so a word is first told apart by its
// CRs and the bytes that are either an LF after a byte other than CR or
// zero, each compared with the byte before it at once: only a word that
// has such a byte, or follows one that has, is looked at closer.
template <typename Block>
VEXTREL_BLOCK_INLINE void findInWords(const char* bytes, std::size_t count,
                                      std::uint64_t* words, Findings& found) {
  const Block returns = blockOf<Block>(kCarriageReturn);
  const Block feeds = blockOf<Block>(kLineFeed);
  const Block zeros = blockOf<Block>(0);
  // The last two bytes before a word: their CR bits, and the LF bit of the
  // last one when it is an LF after a byte other than CR.
  std::uint64_t returnsBefore = 0;
  std::uint64_t loneFeedBefore = 0;
  for (std::size_t word = 0; word < count; ++word) {
    const char* at = bytes + word * 64;
    const std::size_t start = word * 64;
    std::uint64_t returnBits = 0;
    std::uint64_t oddBits = 0;
    if (word > 0) {
      for (std::size_t i = 0; i < 64; i += sizeof(Block)) {
        const Block block = loadBlock<Block>(at + i);
        const Block returnAt = equalBytes(block, returns);
        const Block returnBefore =
            equalBytes(loadBlock<Block>(at + i - 1), returns);
        returnBits |= std::uint64_t{bitsOf(returnAt)} << i;
        oddBits |=
            std::uint64_t{bitsOf((equalBytes(block, feeds) & ~returnBefore) |
                                 equalBytes(block, zeros))}
            << i;
      }
    } else {
      // The first word has no byte before it to compare with.
      oddBits = ~std::uint64_t{0};
    }
    if ((oddBits | loneFeedBefore) != 0) {
      const WordBits bits = wordBitsAt<Block>(at);
      returnBits = bits.returns;
      const std::uint64_t doubtful = returnBits &
                                     (bits.feeds << 1 | loneFeedBefore) &
                                     ~(returnBits << 2 | returnsBefore);
      if (doubtful != 0 && found.firstDoubtfulReturn == found.size) {
        found.firstDoubtfulReturn = start + std::countr_zero(doubtful);
      }
      if (bits.zeros != 0 && found.firstZero == found.size) {
        found.firstZero = start + std::countr_zero(bits.zeros);
      }
      // An LF at the word's end that no CR comes before.
      loneFeedBefore =
          (bits.feeds & ~(returnBits << 1 | returnsBefore >> 1)) >> 63;
    } else {
      loneFeedBefore = 0;
    }
    if (returnBits != 0) {
      // A run long enough starts at least kLongRun - 63 bytes before the
      // word of the CR that ends it.
      if (start - found.runStart >= Findings::kLongRun - 63) {
        found.takeReturns(start + std::countr_zero(returnBits),
                          start + 63 - std::countl_zero(returnBits));
      } else {
        found.runStart = start + 64 - std::countl_zero(returnBits);
      }
    }
    returnsBefore = returnBits >> 62;
    words[word] = returnBits;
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
}

void markBuffer(const BufferMarker& marker, MarkedBuffer& buffer) {
  markBufferWith(hostBlockWidth(), marker, buffer);
}

void markBufferWith(BlockWidth width, const BufferMarker& marker,
                    MarkedBuffer& buffer) {
  buffer.placesMarked = false;
  const Findings found = markLineEnds(width, buffer);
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
