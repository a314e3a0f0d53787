// The host's processors, for deciding how many threads are worth starting
// and where they start.
#ifndef VEXTREL_PLATFORM_PROCESSORS_H_
#define VEXTREL_PLATFORM_PROCESSORS_H_

namespace vextrel {

// How many threads the process can run at once: the processors it may run
// on, which a host may limit to fewer than it has; 0 when it cannot tell.
int processorCount();

// The processor the calling thread runs on now; -1 when the host cannot
// tell.
int currentProcessor();

// Moves the calling thread to a processor the process may run on other than
// `busy`, the `turn`th of them counted round, and then lets the host move it
// among all of them again as it sees fit: a start away from a thread that is
// kept busy on `busy`, where the host would otherwise start the new thread
// beside the one that woke it and leave another processor idle. Nothing
// when the process may run on `busy` alone, or the host cannot.
void startAwayFrom(int busy, int turn);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_PROCESSORS_H_
