#include "logscan/caller_log_reader.h"

namespace vextrel {

CallerLogReader::Reading CallerLogReader::readingFor(std::uint64_t size) {
  // Threads that read ahead pay off only for a log of several buffers.
  return size > 4 * std::uint64_t{kDefaultBufferSize} ? Reading::kAhead
                                                      : Reading::kInLine;
}

}  // namespace vextrel
