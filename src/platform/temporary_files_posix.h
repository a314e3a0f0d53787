// How a run holds its temporary file on a POSIX host (temporary_files.h): an
// open file description lock, which belongs to the open file, not the
// process, so that it conflicts within one process too. POSIX hosts only.
#ifndef VEXTREL_PLATFORM_TEMPORARY_FILES_POSIX_H_
#define VEXTREL_PLATFORM_TEMPORARY_FILES_POSIX_H_

namespace vextrel {

// Marks temporary file `fd`, open for writing, as in use by this run: 0, or
// -1 with errno set (EAGAIN or EACCES when another run holds it).
int lockAsInUse(int fd);

// True when `error` of lockAsInUse says another run holds the lock, as
// opposed to a host or file system that does not lock.
bool isHeldElsewhere(int error);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_TEMPORARY_FILES_POSIX_H_
