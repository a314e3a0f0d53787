/*
 * Lets getcwd allocate a buffer of the size it needs, which the unique_ptr frees.
 */
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/file_paths.h"

namespace vextrel {

std::string currentDirectory() {
  const std::unique_ptr<char, decltype(&free)> path(getcwd(nullptr, 0), &free);
  return path ? std::string(path.get()) : std::string(".");
}

}  // namespace vextrel
