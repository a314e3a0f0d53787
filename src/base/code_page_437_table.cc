/*
 * Turns a Unicode character into its code page 437 byte: ASCII directly, others by searching the
 * table.
 */
#include "base/code_page_437_table.h"

namespace vextrel {

int codePage437ByteOf(char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  for (int byte = 1; byte < 256; ++byte) {
    if (kCodePage437Characters[static_cast<unsigned>(byte)] == character) {
      return byte;
    }
  }
  return -1;
}

}  // namespace vextrel
