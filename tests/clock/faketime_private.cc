// Preloaded beside faketime's library (libfaketime) into every process whose
// clock a test fakes, so that each such process keeps its fake clock to
// itself. Left alone, the library keeps its state in shared memory and a
// named semaphore in /dev/shm, named after the process id: a process killed
// before its exit handlers run leaves both behind, and a later process that
// is given the same id trips over them ("faketime: sem_open: File exists"),
// or waits for a semaphore that a killed process held. The library runs
// without them where named semaphores are missing; refusing to open its
// semaphores gives it that, and every other semaphore opens as usual.
#include <dlfcn.h>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

constexpr char kFaketimePrefix[] = "/faketime_";

using SemaphoreOpen = sem_t* (*)(const char*, int, ...);

}  // namespace

extern "C" sem_t* sem_open(const char* name, int flags, ...) {
  if (std::strncmp(name, kFaketimePrefix, sizeof kFaketimePrefix - 1) == 0) {
    errno = ENOSYS;
    return SEM_FAILED;
  }
  static const auto next =
      reinterpret_cast<SemaphoreOpen>(dlsym(RTLD_NEXT, "sem_open"));
  if (next == nullptr) {
    errno = ENOSYS;
    return SEM_FAILED;
  }
  if ((flags & O_CREAT) == 0) return next(name, flags);
  va_list arguments;
  va_start(arguments, flags);
  const auto mode = static_cast<mode_t>(va_arg(arguments, unsigned));
  const unsigned value = va_arg(arguments, unsigned);
  va_end(arguments);
  return next(name, flags, mode, value);
}
