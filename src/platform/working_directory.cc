#include "platform/working_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace vextrel {

std::string currentDirectory() {
  const std::unique_ptr<char, decltype(&free)> path(getcwd(nullptr, 0), &free);
  return path ? std::string(path.get()) : std::string(".");
}

}  // namespace vextrel
