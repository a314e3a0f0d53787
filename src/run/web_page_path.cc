/*
 * Asks the environment for the web page's path at each call.
 */
#include "run/web_page_path.h"

#include "platform/environment.h"

namespace vextrel {

std::optional<std::string> webPagePath() {
  return environmentValue(std::string(kWebPageVariable));
}

}  // namespace vextrel
