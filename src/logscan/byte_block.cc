/*
 * Decides once per run which block widths the host can use, the widest for passes and the full
 * list for tests.
 */
#include "logscan/byte_block.h"

namespace vextrel {

BlockWidth hostBlockWidth() {
#if defined(VEXTREL_WIDE_BLOCKS)
  // All four features are needed, since VEXTREL_WIDE_PASS compiles with each of them.
  static const BlockWidth width =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
              __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")
          ? BlockWidth::kWide
          : BlockWidth::kNarrow;
  return width;
#else
  return BlockWidth::kNarrow;
#endif
}

std::vector<BlockWidth> hostBlockWidths() {
  if (hostBlockWidth() == BlockWidth::kWide) {
    return {BlockWidth::kNarrow, BlockWidth::kWide};
  }
  return {BlockWidth::kNarrow};
}

}  // namespace vextrel
