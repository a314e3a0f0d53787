// The stack of the calling thread as the host gave it, for the tests of
// platform/thread.h on every host.
#ifndef VEXTREL_TESTS_SUPPORT_THREAD_STACK_H_
#define VEXTREL_TESTS_SUPPORT_THREAD_STACK_H_

#include <cstddef>

namespace vextrel::testing {

// The address space the host holds for the calling thread's stack, or 0
// when it cannot tell.
std::size_t ownStackBytes();

// Why this build's threads may hold more stack than they ask for, or
// nullptr when they hold what they ask for, rounded up by the host.
const char* whyStacksMayBeLarger();

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_THREAD_STACK_H_
