#include "logscan/byte_marks.h"

namespace vextrel {

void ByteMarks::reserve(std::size_t size) { words_.reserve(size / 64 + 2); }

void ByteMarks::clear(std::size_t size) { words_.assign(size / 64 + 2, 0); }

std::size_t ByteMarks::lastFar(std::size_t from, std::size_t near,
                               std::size_t limit) const {
  if (from >= near) return limit;
  const std::size_t firstWord = from / 64;
  std::size_t word = (near - 1) / 64;
  std::uint64_t bits =
      words_[word] & (~std::uint64_t{0} >> (63 - (near - 1) % 64));
  for (;; bits = words_[--word]) {
    if (word == firstWord) bits &= ~std::uint64_t{0} << (from % 64);
    if (bits != 0) return word * 64 + 63 - std::countl_zero(bits);
    if (word == firstWord) return limit;
  }
}

std::size_t ByteMarks::countBefore(std::size_t position) const {
  std::size_t count = 0;
  const std::size_t whole = position / 64;
  for (std::size_t word = 0; word < whole; ++word) {
    count += static_cast<std::size_t>(std::popcount(words_[word]));
  }
  const std::uint64_t before = (std::uint64_t{1} << (position % 64)) - 1;
  return count +
         static_cast<std::size_t>(std::popcount(words_[whole] & before));
}

std::size_t ByteMarks::nextFar(std::size_t from, std::size_t limit) const {
  if (from >= limit) return limit;
  std::size_t word = from / 64;
  std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % 64));
  while (bits == 0) {
    if (++word * 64 >= limit) return limit;
    bits = words_[word];
  }
  return std::min(word * 64 + std::countr_zero(bits), limit);
}

}  // namespace vextrel
