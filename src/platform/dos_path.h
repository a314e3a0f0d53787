// DOS paths on this host. Backslashes separate directories, host paths work
// as they are, and "X:" is resolved through the drive map: the environment
// variable VEXTREL_DRIVE_X names the host directory of drive X. The host's
// names are case-sensitive and DOS names are not, so every existing component
// is found regardless of ASCII letter case.
// On Windows (dos_path_windows.cc) DOS paths are the host's own: drive
// letters are real drives, with no map, case is the file system's matter,
// and the host path is the path's code page 437 bytes in UTF-8.
#ifndef VEXTREL_PLATFORM_DOS_PATH_H_
#define VEXTREL_PLATFORM_DOS_PATH_H_

#include <string>
#include <string_view>

#include "base/where.h"

namespace vextrel {

// The host path of `dosPath`. Each existing component is matched exactly,
// else case-insensitively (the first match in byte order); the last one keeps
// its name as written when nothing matches. A missing or non-directory
// directory component: "Path not found"; an invalid name: "Bad file name";
// an unmapped drive: "Device unavailable" ("X:NAME") or "Path not found"
// ("X:\NAME"). Each failure's cause says in words what was wrong.
std::string resolveDosPath(std::string_view dosPath,
                           const Where& where = Where::current());

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_DOS_PATH_H_
