// The host's processors, for deciding how many threads are worth starting.
#ifndef VEXTREL_PLATFORM_PROCESSORS_H_
#define VEXTREL_PLATFORM_PROCESSORS_H_

namespace vextrel {

// How many threads the host runs at once; 0 when it cannot tell.
int processorCount();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_PROCESSORS_H_
