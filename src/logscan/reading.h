// How the fast path reads a large file.
#ifndef VEXTREL_LOGSCAN_READING_H_
#define VEXTREL_LOGSCAN_READING_H_

#include <cstddef>

namespace vextrel {

// Whether a file is read between lines, or ahead by threads of its own
// where the host has processors for them, which pays off for a large file.
enum class Reading { kInLine, kAhead };

// The size of the buffers a large file is read through.
inline constexpr std::size_t kLargeFileBufferSize = 256 * 1024;

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_READING_H_
