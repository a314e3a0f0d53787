/*
 * Asks the pthread library for the calling thread's stack size, and tells from compile-time
 * sanitizer checks whether it may exceed the size asked for.
 */
#include "support/thread_stack.h"

#include <pthread.h>

namespace vextrel::testing {

std::size_t ownStackBytes() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  std::size_t bytes = 0;
  pthread_attr_getstacksize(&attributes, &bytes);
  // Frees what pthread_getattr_np may have allocated inside the attributes.
  pthread_attr_destroy(&attributes);
  return bytes;
}

const char* whyStacksMayBeLarger() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  constexpr bool kSanitized = true;
#elif defined(__has_feature)
  // Clang answers through __has_feature, GCC through the macros tested above.
  constexpr bool kSanitized =
      __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
  constexpr bool kSanitized = false;
#endif
  return kSanitized ? "a sanitized build gives its threads the host's default "
                      "stack, which its runtime needs"
                    : nullptr;
}

}  // namespace vextrel::testing
