// The host's words for an errno value.
#include <cstring>

#include "platform/file_failure.h"

namespace vextrel {

std::string hostErrorText(int error) { return std::strerror(error); }

}  // namespace vextrel
