// The file a bulletin's name stands for. A bulletin may be a symbolic link
// to the file the board shows: that file is the one renewed, and the link
// stays. A link in a directory that others may write is followed only as the
// kernel's protected-symlinks rule would follow it, so that nobody can plant
// a link there that makes a run write over a file of their choosing.
// Windows builds follow no link: there the file renewed is `path` itself.
#ifndef VEXTREL_PLATFORM_LINK_TARGET_H_
#define VEXTREL_PLATFORM_LINK_TARGET_H_

#include <string>

#include "base/where.h"

namespace vextrel {

// The host path of the file that replacing `path` renews: `path` itself, or
// the final target of the chain of links it starts, which need not exist.
// A link that may not be followed, or one whose target exists and is no
// regular file or directory: "Path/File access error"; too many links in a
// row: "Path not found".
std::string linkTarget(const std::string& path,
                       const Where& where = Where::current());

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_LINK_TARGET_H_
