// The host's processors, for deciding how many threads are worth starting.
#ifndef VEXTREL_PLATFORM_PROCESSORS_H_
#define VEXTREL_PLATFORM_PROCESSORS_H_

namespace vextrel {

// How many threads the process can run at once: the processors it may run
// on, which a host may limit to fewer than it has; 0 when it cannot tell.
int processorCount();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_PROCESSORS_H_
