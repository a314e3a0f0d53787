// One bit for each byte of a buffer, set where the byte matters to a reader:
// a pass over the whole buffer marks them, and the reader then goes from
// mark to mark instead of looking at every byte.
#ifndef VEXTREL_LOGSCAN_BYTE_MARKS_H_
#define VEXTREL_LOGSCAN_BYTE_MARKS_H_

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vextrel {

class ByteMarks {
 public:
  // Marks, for each block of 64 bytes at `bytes` and after, in order, the
  // bits that `markWord(bytes + 64 * i)` returns, bit j for the byte at
  // 64 * i + j;
  // `markTail(bytes, position)` tells for each byte of the last 64 + 16
  // whether it is marked, so `markWord` may read 16 bytes past its 64.
  template <typename MarkWord, typename MarkTail>
  void mark(std::string_view bytes, MarkWord markWord, MarkTail markTail);

  // As mark(), with `markWords(bytes, count, words)` setting the marks of
  // the first `count` blocks of 64 bytes at once, word i for the block at
  // 64 * i, reading at most 16 bytes past them: one call for the whole
  // pass, which may keep what it needs from block to block in registers.
  // Inline into every caller, as a pass made for other vector registers
  // than the caller's calls it.
  template <typename MarkWords, typename MarkTail>
  __attribute__((always_inline)) void markInBulk(std::string_view bytes,
                                                 MarkWords markWords,
                                                 MarkTail markTail);

  // Makes room for the marks of a buffer of up to `size` bytes, so that
  // marking one asks for no memory.
  void reserve(std::size_t size);

  // Unmarks the `size` positions of a buffer. Used by tests, which make
  // their own marks.
  void clear(std::size_t size);

  // Unmarks each marked position for which `keep(position, endsBefore)`
  // is false, asking for the positions in order and telling each how many
  // positions of `ends`, the marks of the same bytes, are marked before it:
  // two positions with the same count stand in one run of bytes that
  // `ends` closes. The count is taken a word at a time, with no search.
  // `keep` may unmark() a position it kept before. Inline as markInBulk.
  template <typename Keep>
  __attribute__((always_inline)) void keepOnly(const ByteMarks& ends,
                                               Keep keep);

  // Unmarks `position`, one of the bytes marked.
  void unmark(std::size_t position) {
    words_[position / 64] &= ~(std::uint64_t{1} << (position % 64));
  }

  // The marks of the `length` positions from `from`, at most 64 of them,
  // the mark of `from` + i as bit i.
  std::uint64_t window(std::size_t from, std::size_t length) const {
    const std::size_t word = from / 64;
    const std::size_t shift = from % 64;
    // Two shifts where one would do, so a shift of 0 needs no test.
    const std::uint64_t bits = words_[word] >> shift | (words_[word + 1] << 1)
                                                           << (63 - shift);
    return length < 64 ? bits & ((std::uint64_t{1} << length) - 1) : bits;
  }

  // The last marked position at or after `from` and before `limit`, else
  // `limit`; `limit` is at most the size of the bytes marked.
  std::size_t last(std::size_t from, std::size_t limit) const {
    // Most marks a reader looks back for stand in the 64 positions before
    // `limit`.
    const std::size_t near = std::max(from, limit >= 64 ? limit - 64 : 0);
    const std::uint64_t bits = near < limit ? window(near, limit - near) : 0;
    if (bits != 0) return near + 63 - std::countl_zero(bits);
    return lastFar(from, near, limit);
  }

  // How many positions before `position` are marked.
  std::size_t countBefore(std::size_t position) const;

  // The first marked position at or after `from` and before `limit`, else
  // `limit`; `limit` is at most the size of the bytes marked.
  std::size_t next(std::size_t from, std::size_t limit) const {
    if (from >= limit) return limit;
    // Most marks a reader looks for stand in the 64 positions from `from`,
    // taken from its word and the next at once: whether the mark is in the
    // one or the other is as good as random, which a branch on it would be
    // wrong about half the time.
    const std::uint64_t near = window(from, 64);
    if (near != 0) return std::min(from + std::countr_zero(near), limit);
    return nextFar(from + 64, limit);
  }

 private:
  // next() for the positions from `from` on, past those it saw at once.
  std::size_t nextFar(std::size_t from, std::size_t limit) const;

  // last() for the positions from `from` to `near`, before those it saw at
  // once, which end at `limit`.
  std::size_t lastFar(std::size_t from, std::size_t near,
                      std::size_t limit) const;

  std::vector<std::uint64_t> words_;
};

template <typename MarkWord, typename MarkTail>
void ByteMarks::mark(std::string_view bytes, MarkWord markWord,
                     MarkTail markTail) {
  markInBulk(
      bytes,
      [&markWord](const char* from, std::size_t count, std::uint64_t* words) {
        for (std::size_t word = 0; word < count; ++word) {
          words[word] = markWord(from + word * 64);
        }
      },
      markTail);
}

template <typename MarkWords, typename MarkTail>
inline void ByteMarks::markInBulk(std::string_view bytes, MarkWords markWords,
                                  MarkTail markTail) {
  // One word more than the bytes need, so a window can always take two.
  words_.resize(bytes.size() / 64 + 2);
  // Whole words whose 64 bytes and the 16 after them lie in the bytes.
  const std::size_t wholeWords =
      bytes.size() >= 80 ? (bytes.size() - 16) / 64 : 0;
  markWords(bytes.data(), wholeWords, words_.data());
  std::fill(words_.begin() + wholeWords, words_.end(), 0);
  for (std::size_t position = wholeWords * 64; position < bytes.size();
       ++position) {
    if (markTail(bytes, position)) {
      words_[position / 64] |= std::uint64_t{1} << (position % 64);
    }
  }
}

template <typename Keep>
inline void ByteMarks::keepOnly(const ByteMarks& ends, Keep keep) {
  // `keep` changes marks, never their number, so the words stay where they
  // are: taken once, not again after each call.
  std::uint64_t* const words = words_.data();
  const std::uint64_t* const endWords = ends.words_.data();
  const std::size_t count = words_.size();
  assert(ends.words_.size() == count);
  std::size_t endsBefore = 0;
  for (std::size_t word = 0; word < count; ++word) {
    const std::uint64_t endBits = endWords[word];
    for (std::uint64_t bits = words[word]; bits != 0; bits &= bits - 1) {
      const int bit = std::countr_zero(bits);
      const std::uint64_t before = (std::uint64_t{1} << bit) - 1;
      const std::size_t endsInWord =
          static_cast<std::size_t>(std::popcount(endBits & before));
      if (!keep(word * 64 + bit, endsBefore + endsInWord)) {
        words[word] &= ~(std::uint64_t{1} << bit);
      }
    }
    endsBefore += static_cast<std::size_t>(std::popcount(endBits));
  }
}

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_BYTE_MARKS_H_
