// Sixteen or thirty-two bytes compared at once, for passes over whole
// buffers: one vector register of the host where it has them (SSE2 or AVX2
// on x86-64, NEON on ARM).
//
// A pass is written once, as a template on its block type, and made in a
// variant for each width (BlockWidth). The wide blocks need AVX2, which not
// every x86-64 host has, so the wide variant of a pass is a function of its
// own compiled for AVX2 (VEXTREL_WIDE_PASS) that takes the whole pass in,
// and a pass picks its variant with hostBlockWidth().
#ifndef VEXTREL_LOGSCAN_BYTE_BLOCK_H_
#define VEXTREL_LOGSCAN_BYTE_BLOCK_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__ARM_NEON)
#include <arm_neon.h>
#endif

// Wide blocks on x86-64 hosts but Windows, where the compiler does not align
// the stack for the AVX registers it may spill, built by g++ with its
// optimiser, whose flatten takes in every call a pass makes, however deep
// (clang's was not checked). Without the optimiser (a debug build) the
// lambdas that mark a block are calls of their own, made without AVX2, and
// a wide vector handed from one to a helper made for AVX2 arrives as other
// bytes.
#if defined(__x86_64__) && !defined(_WIN32) && defined(__GNUC__) && \
    !defined(__clang__) && defined(__OPTIMIZE__)
#define VEXTREL_WIDE_BLOCKS 1
// A function made for AVX2 that takes in every call it makes, down to the
// block helpers below, so that their wide vectors never cross a call; with
// the bit instructions that every CPU with AVX2 has too (POPCNT, BMI1,
// BMI2), which count and take apart the words of marks in one each.
#define VEXTREL_WIDE_PASS \
  __attribute__((target("avx2,popcnt,bmi,bmi2"), flatten))
#endif

// Inline into every caller: the helpers of a pass are made into each of its
// variants, the AVX2 one included.
#define VEXTREL_BLOCK_INLINE inline __attribute__((always_inline))
// The same for a lambda that marks a block (markBlocks).
#define VEXTREL_BLOCK_LAMBDA __attribute__((always_inline))

// The helpers take and give wide vectors by value only inside a wide pass,
// where all of them are inlined, so the calling convention of AVX vectors
// outside one does not matter to the passes that include this header.
#if defined(VEXTREL_WIDE_BLOCKS)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace vextrel {

// The bytes of a block; a comparison gives 0xFF where it holds, else 0.
typedef std::uint8_t ByteBlock __attribute__((vector_size(16)));

#if defined(VEXTREL_WIDE_BLOCKS)
// Thirty-two bytes, for passes made for AVX2 only.
typedef std::uint8_t WideBlock __attribute__((vector_size(32)));
#endif

inline constexpr std::size_t kByteBlockSize = sizeof(ByteBlock);

// The widths a pass over a buffer comes in.
enum class BlockWidth {
  kNarrow,  // ByteBlock, on every host
  kWide,    // WideBlock, on x86-64 hosts with AVX2
};

// The widest blocks this host runs, found once.
BlockWidth hostBlockWidth();

// Every width this host runs, narrowest first: those the tests try.
std::vector<BlockWidth> hostBlockWidths();

// The block of the bytes at `bytes`, which need no alignment.
template <typename Block = ByteBlock>
VEXTREL_BLOCK_INLINE Block loadBlock(const char* bytes) {
  Block block;
  std::memcpy(&block, bytes, sizeof block);
  return block;
}

// A block with `byte` in every place.
template <typename Block = ByteBlock>
VEXTREL_BLOCK_INLINE Block blockOf(char byte) {
  return Block{} + static_cast<std::uint8_t>(byte);
}

// 0xFF where the bytes of `a` and `b` are equal, else 0.
template <typename Block>
VEXTREL_BLOCK_INLINE Block equalBytes(Block a, Block b) {
  return reinterpret_cast<Block>(a == b);
}

// One bit per byte of `flags`, bit i set when byte i is 0xFF.
VEXTREL_BLOCK_INLINE std::uint32_t bitsOf(ByteBlock flags) {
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
    bits |= static_cast<std::uint32_t>(flags[i] >> 7) << i;
  }
  return bits;
#endif
}

// True when a byte of `flags` is set: one test of a whole block, where most
// blocks a pass looks at have none.
VEXTREL_BLOCK_INLINE bool anyByteSet(ByteBlock flags) {
#if defined(__SSE2__)
  return bitsOf(flags) != 0;
#elif defined(__ARM_NEON) && defined(__aarch64__)
  return vmaxvq_u8(flags) != 0;
#else
  std::uint64_t halves[2];
  std::memcpy(halves, &flags, sizeof halves);
  return (halves[0] | halves[1]) != 0;
#endif
}

#if defined(VEXTREL_WIDE_BLOCKS)
// anyByteSet for a wide block; made for AVX2, as bitsOf.
__attribute__((target("avx2"))) inline bool anyByteSet(WideBlock flags) {
  typedef long long Quads __attribute__((vector_size(32)));
  return !__builtin_ia32_ptestz256(reinterpret_cast<Quads>(flags),
                                   reinterpret_cast<Quads>(flags));
}

// bitsOf for a wide block; made for AVX2, so only a wide pass inlines it.
__attribute__((target("avx2"))) inline std::uint32_t bitsOf(WideBlock flags) {
  typedef char Chars __attribute__((vector_size(32)));
  return static_cast<std::uint32_t>(
      __builtin_ia32_pmovmskb256(reinterpret_cast<Chars>(flags)));
}

// The bytes of `table` that the low four bits of each byte of `indexes`
// pick, within each half of 16 bytes, or 0 where the byte of `indexes` has
// its high bit set: a table of 16 bytes, written twice, looked up 32 times
// at once. Made for AVX2, as bitsOf.
__attribute__((target("avx2"))) inline WideBlock lookUpBytes(
    WideBlock table, WideBlock indexes) {
  typedef char Chars __attribute__((vector_size(32)));
  return reinterpret_cast<WideBlock>(__builtin_ia32_pshufb256(
      reinterpret_cast<Chars>(table), reinterpret_cast<Chars>(indexes)));
}
#endif

// The marks of the 64 bytes from `bytes`, bit i for byte i: those that
// `markBlock(at)` gives for each block of `Block` there, bitsOf a block of
// flags. A pass gives each block of 64 bytes its marks with it.
template <typename Block, typename MarkBlock>
VEXTREL_BLOCK_INLINE std::uint64_t markBlocks(const char* bytes,
                                              MarkBlock markBlock) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 64; i += sizeof(Block)) {
    bits |= std::uint64_t{markBlock(bytes + i)} << i;
  }
  return bits;
}

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_BYTE_BLOCK_H_
