// The hidden temporary files that a bulletin's replacement is written to. A
// run holds a lock on its temporary file for as long as it lives, so that a
// later run can tell the temporaries of runs that are gone (killed outright,
// or the machine lost power) from those still being written, and remove
// them. Locks are open file description locks: they belong to the open
// file, not the process, so they conflict within one process too.
//
// A Windows run holds its temporary open without delete sharing instead,
// so that only the temporaries of runs that are gone can be deleted: there
// only removeAbandonedTemporaries is defined.
#ifndef VEXTREL_PLATFORM_TEMPORARY_FILES_H_
#define VEXTREL_PLATFORM_TEMPORARY_FILES_H_

#include <string>

namespace vextrel {

// Marks temporary file `fd`, open for writing, as in use by this run: 0, or
// -1 with errno set (EAGAIN or EACCES when another run holds it).
int lockAsInUse(int fd);

// True when `error` of lockAsInUse says another run holds the lock, as
// opposed to a host or file system that does not lock.
bool isHeldElsewhere(int error);

// Removes the temporaries of `target` whose lock can be taken (on Windows:
// that can be deleted), as their run is gone. Those of live runs, and any
// that cannot be opened or locked, are left alone; what cannot be removed
// is left too.
void removeAbandonedTemporaries(const std::string& target);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_TEMPORARY_FILES_H_
