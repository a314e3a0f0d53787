// The hidden temporary files that a bulletin's replacement is written to. A
// run holds its temporary file for as long as it lives, so that a later run
// can tell the temporaries of runs that are gone (killed outright, or the
// machine lost power) from those still being written, and remove them. How
// it is held is the host's: a lock on POSIX hosts (temporary_files_posix.h);
// on Windows the file is held open without delete sharing, so that only the
// temporaries of runs that are gone can be deleted.
#ifndef VEXTREL_PLATFORM_TEMPORARY_FILES_H_
#define VEXTREL_PLATFORM_TEMPORARY_FILES_H_

#include <string>

namespace vextrel {

// Removes the temporaries of `target` whose run is gone: whose lock can be
// taken, whatever their mode (on Windows: that can be deleted). Only what a
// run made is taken, as far as the host can tell: a name of the temporaries'
// form (temporary_names.h), and a regular file with no other name, owned by
// this user or by `target`'s owner (on Windows: not read-only). Those of
// live runs and any other file are left alone; what cannot be removed is
// left too.
void removeAbandonedTemporaries(const std::string& target);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_TEMPORARY_FILES_H_
