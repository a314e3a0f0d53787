// Ends a run on a failed file use with the file's cause: the path as the
// settings wrote it, where it led on the host and the host's own words, for
// the line that tells the operator what to mend.
#ifndef VEXTREL_PLATFORM_FILE_FAILURE_H_
#define VEXTREL_PLATFORM_FILE_FAILURE_H_

#include <string>
#include <string_view>

#include "base/where.h"

namespace vextrel {

// A file of the run by both its names.
struct FileNames {
  std::string dosPath;   // as the settings wrote it
  std::string hostPath;  // as resolved on the host
};

// The host's own words for its error number `error` (errno, or a Windows
// error code), as one line without a final full stop.
std::string hostErrorText(int error);

// Ends the run with `message` for file `names`, which failed with host
// error `error` (0: none known).
[[noreturn]] void failOnFile(std::string_view message, const FileNames& names,
                             int error, const Where& where);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_FILE_FAILURE_H_
