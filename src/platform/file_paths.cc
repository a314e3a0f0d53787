/*
 * Joins the current directory and the resolved DOS path into one host path.
 */
#include "platform/file_paths.h"

#include "platform/dos_path.h"
#include "platform/host_path.h"

namespace vextrel {

std::string hostPathFor(std::string_view dosPath, const Where& where) {
  return joinedPath(currentDirectory(), resolveDosPath(dosPath, where));
}

}  // namespace vextrel
