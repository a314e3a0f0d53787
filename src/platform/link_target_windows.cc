// Windows builds renew the file under the bulletin's own name. A symbolic
// link there, which only a privileged user or developer mode can make, is
// not followed: the new bulletin takes the link's place.
#include "platform/link_target.h"

namespace vextrel {

std::string linkTarget(const std::string& path, const Where&) { return path; }

}  // namespace vextrel
