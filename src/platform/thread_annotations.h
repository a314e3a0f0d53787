// clang's thread-safety annotations: which lock guards which state, and
// which functions need a lock held or not held. Clang checks them at
// compile time with -Wthread-safety (the tsan preset, with -Werror); other
// compilers ignore them.
#ifndef VEXTREL_PLATFORM_THREAD_ANNOTATIONS_H_
#define VEXTREL_PLATFORM_THREAD_ANNOTATIONS_H_

#if defined(__clang__)
#define VEXTREL_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define VEXTREL_THREAD_ANNOTATION(x)
#endif

// A type whose objects are locks.
#define CAPABILITY(name) VEXTREL_THREAD_ANNOTATION(capability(name))
// A type whose objects hold a lock from their construction to their end.
#define SCOPED_CAPABILITY VEXTREL_THREAD_ANNOTATION(scoped_lockable)
// A member read or written only with the lock held.
#define GUARDED_BY(lock) VEXTREL_THREAD_ANNOTATION(guarded_by(lock))
// A pointer whose target is read or written only with the lock held.
#define PT_GUARDED_BY(lock) VEXTREL_THREAD_ANNOTATION(pt_guarded_by(lock))
// A function called only with the locks held.
#define REQUIRES(...) \
  VEXTREL_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// A function called only without the locks held, as it takes them.
#define EXCLUDES(...) VEXTREL_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// A function that takes the locks and returns with them held.
#define ACQUIRE(...) VEXTREL_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
// A function that lets go of the locks.
#define RELEASE(...) VEXTREL_THREAD_ANNOTATION(release_capability(__VA_ARGS__))

#endif  // VEXTREL_PLATFORM_THREAD_ANNOTATIONS_H_
