// Marking the bytes of one value, the simplest use of ByteMarks: the readers
// mark many kinds of byte in one pass with ByteMarks::mark().
#ifndef VEXTREL_TESTS_SUPPORT_MARK_BYTE_H_
#define VEXTREL_TESTS_SUPPORT_MARK_BYTE_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "logscan/byte_marks.h"

namespace vextrel::testing {

// Marks the bytes of `bytes` that are `byte`, and no others.
void markByte(ByteMarks& marks, std::string_view bytes, char byte);

// The positions of `byte` in `bytes`, the slow way.
std::vector<std::size_t> positionsOf(std::string_view bytes, char byte);

// The positions `marks` marks before `limit`, gone through with next().
std::vector<std::size_t> markedBefore(const ByteMarks& marks,
                                      std::size_t limit);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_MARK_BYTE_H_
