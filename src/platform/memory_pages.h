// Memory that a run is about to fill: its pages given by the host at once
// rather than one by one, at a fault each time one is first written.
#ifndef VEXTREL_PLATFORM_MEMORY_PAGES_H_
#define VEXTREL_PLATFORM_MEMORY_PAGES_H_

#include <cstddef>

namespace vextrel {

// Asks the host to back the pages that hold the `bytes` at `start`, which
// the caller owns and is about to write, with memory now, in one call: a
// fresh page otherwise costs a fault when it is first written, some
// microseconds each on a virtual machine. Every byte of those pages, the
// caller's and any other, keeps what it holds.
// True when the host took the request (an emulator may take it as a hint
// and leave it); false where it cannot (Windows, a Linux kernel before
// 5.14, no memory to spare now). The pages that are not backed so come one
// by one as they are written, as without it: callers need not look.
bool preparePages(void* start, std::size_t bytes);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_MEMORY_PAGES_H_
