#include "platform/memory_pages.h"

namespace vextrel {

// Windows commits the pages of an allocation as it is made and gives each
// its memory at the first touch; it has no call that does so ahead for a
// range to be written.
bool preparePages(void*, std::size_t) { return false; }

}  // namespace vextrel
