/*
 * Walks the words of marks where the inline next() and last() found nothing in the 64 positions
 * they look at first, forwards for the one and backwards for the other, and counts marks from the
 * start. Both searches answer `limit` when there is no mark.
 */
#include "logscan/byte_marks.h"

namespace vextrel {

void ByteMarks::reserve(std::size_t size) { words_.reserve(size / 64 + 2); }

void ByteMarks::clear(std::size_t size) { words_.assign(size / 64 + 2, 0); }

std::size_t ByteMarks::lastFar(std::size_t from, std::size_t near,
                               std::size_t limit) const {
  if (from >= near) return limit;
  const std::size_t firstWord = from / 64;
  std::size_t word = (near - 1) / 64;
  // Drops the marks from `near` on: for `near` 70, word 1 is shifted by 58, which leaves its bits
  // 0 to 5, positions 64 to 69.
  std::uint64_t bits =
      words_[word] & (~std::uint64_t{0} >> (63 - (near - 1) % 64));
  for (;; bits = words_[--word]) {
    // Must come before the test of `bits`, or a mark before `from` in the same word would be
    // returned.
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
  // At a multiple of 64 this mask is 0, and the spare word keeps words_[whole] in range even at
  // the buffer's end.
  const std::uint64_t before = (std::uint64_t{1} << (position % 64)) - 1;
  return count +
         static_cast<std::size_t>(std::popcount(words_[whole] & before));
}

std::size_t ByteMarks::nextFar(std::size_t from, std::size_t limit) const {
  if (from >= limit) return limit;
  std::size_t word = from / 64;
  std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % 64));
  // Sparse marks, such as the stops a reader passes from one to the next,
  // are looked for four words at a time while the limit is past them.
  constexpr std::size_t kWordsAtOnce = 4;
  const std::size_t limitWord = (limit + 63) / 64;
  if (bits == 0) {
    ++word;
    while (word + kWordsAtOnce <= limitWord &&
           (words_[word] | words_[word + 1] | words_[word + 2] |
            words_[word + 3]) == 0) {
      word += kWordsAtOnce;
    }
    for (; word < limitWord && (bits = words_[word]) == 0; ++word) {
    }
    if (word >= limitWord) return limit;
  }
  // The last word may hold marks past the limit: with `limit` 100 and a mark at 110, the answer is
  // 100.
  return std::min(word * 64 + std::countr_zero(bits), limit);
}

}  // namespace vextrel
