/*
 * Gives ByteMarks::mark() two tests for the same byte value, one that answers for 64 bytes as a
 * bit mask and one for a single position. Positions can then be listed from the marks and from a
 * plain scan, for a test to compare.
 */
#include "support/mark_byte.h"

#include <cstddef>
#include <cstdint>

#include "logscan/byte_block.h"

namespace vextrel::testing {

void markByte(ByteMarks& marks, std::string_view bytes, char byte) {
  const ByteBlock wanted = blockOf(byte);
  marks.mark(
      bytes,
      [wanted](const char* block) {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 64; i += kByteBlockSize) {
          // Each piece's bits count from 0, so they move up by the piece's offset: with 16-byte
          // pieces, a match at byte 35 is bit 3 of the piece at 32. Widening to 64 bits comes
          // first so that the shift keeps the high bits.
          bits |=
              std::uint64_t{bitsOf(equalBytes(loadBlock(block + i), wanted))}
              << i;
        }
        return bits;
      },
      [byte](std::string_view all, std::size_t position) {
        return all[position] == byte;
      });
}

std::vector<std::size_t> positionsOf(std::string_view bytes, char byte) {
  std::vector<std::size_t> positions;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == byte) positions.push_back(at);
  }
  return positions;
}

std::vector<std::size_t> markedBefore(const ByteMarks& marks,
                                      std::size_t limit) {
  std::vector<std::size_t> positions;
  // Goes on from at + 1, since starting at `at` would find the same mark again.
  for (std::size_t at = marks.next(0, limit); at < limit;
       at = marks.next(at + 1, limit)) {
    positions.push_back(at);
  }
  return positions;
}

}  // namespace vextrel::testing
