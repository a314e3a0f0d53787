// Where the board wants its web page, if anywhere.
#ifndef VEXTREL_RUN_WEB_PAGE_PATH_H_
#define VEXTREL_RUN_WEB_PAGE_PATH_H_

#include <optional>
#include <string>
#include <string_view>

namespace vextrel {

// The environment variable that names the web page's path.
inline constexpr std::string_view kWebPageVariable = "VEXTREL_HTML";

// The page's path, a host path or a DOS one, when VEXTREL_HTML is set and
// not empty; nothing when the board has no page.
std::optional<std::string> webPagePath();

}  // namespace vextrel

#endif  // VEXTREL_RUN_WEB_PAGE_PATH_H_
