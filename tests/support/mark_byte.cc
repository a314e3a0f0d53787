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

}  // namespace vextrel::testing
