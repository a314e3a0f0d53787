// Sixteen bytes compared at once, for passes over whole buffers: one vector
// register of the host where it has them (SSE2 on x86-64, NEON on ARM).
#ifndef VEXTREL_LOGSCAN_BYTE_BLOCK_H_
#define VEXTREL_LOGSCAN_BYTE_BLOCK_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace vextrel {

// The bytes of a block; a comparison gives 0xFF where it holds, else 0.
typedef std::uint8_t ByteBlock __attribute__((vector_size(16)));

inline constexpr std::size_t kByteBlockSize = sizeof(ByteBlock);

// The block of the 16 bytes at `bytes`, which need no alignment.
inline ByteBlock loadBlock(const char* bytes) {
  ByteBlock block;
  std::memcpy(&block, bytes, sizeof block);
  return block;
}

// A block of 16 times `byte`.
inline ByteBlock blockOf(char byte) {
  return ByteBlock{} + static_cast<std::uint8_t>(byte);
}

// 0xFF where the bytes of `a` and `b` are equal, else 0.
inline ByteBlock equalBytes(ByteBlock a, ByteBlock b) {
  return reinterpret_cast<ByteBlock>(a == b);
}

// One bit per byte of `flags`, bit i set when byte i is 0xFF.
inline std::uint32_t bitsOf(ByteBlock flags) {
#if defined(__SSE2__)
  typedef char Chars __attribute__((vector_size(16)));
  return static_cast<std::uint32_t>(
      __builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(flags)));
#elif defined(__ARM_NEON) && defined(__aarch64__)
  // NEON has no movemask: each byte keeps the one bit of its place in its
  // half, and the sum across each half gathers them into a byte.
  const uint8x16_t places = {1, 2, 4, 8, 16, 32, 64, 128,
                             1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t bits = vandq_u8(flags, places);
  return std::uint32_t{vaddv_u8(vget_low_u8(bits))} |
         std::uint32_t{vaddv_u8(vget_high_u8(bits))} << 8;
#else
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kByteBlockSize; ++i) {
    bits |= std::uint32_t{flags[i] >> 7} << i;
  }
  return bits;
#endif
}

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_BYTE_BLOCK_H_
