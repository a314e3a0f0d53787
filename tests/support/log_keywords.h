// The keywords of the caller log's lines as the tests know them, written out
// here apart from the program's own table, so that the tests hold that table
// and every way of finding the keywords against this one.
#ifndef VEXTREL_TESTS_SUPPORT_LOG_KEYWORDS_H_
#define VEXTREL_TESTS_SUPPORT_LOG_KEYWORDS_H_

#include <array>
#include <string_view>

#include "logscan/line_kind.h"

namespace vextrel::testing {

// A keyword and the kind of line it makes.
struct LogKeyword {
  std::string_view text;
  LineKind kind;
};

// In the order in which the kinds are tested: a line is of the first kind
// whose keyword it holds.
inline constexpr std::array<LogKeyword, 8> kLogKeywords = {{
    {"logged on", LineKind::kLogon},
    {"Downloaded file:", LineKind::kDownload},
    {"Uploaded file:", LineKind::kUpload},
    {"Entered message", LineKind::kMessage},
    {"NEW USER added", LineKind::kNewUser},
    {"Loss of carrier detected", LineKind::kCarrierLoss},
    {"logged off", LineKind::kLogoff},
    {"Incorrect password attempt", LineKind::kBadPassword},
}};

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_LOG_KEYWORDS_H_
