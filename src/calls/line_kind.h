// The kinds of line in the caller log, told by a keyword anywhere in the line.
#ifndef VEXTREL_CALLS_LINE_KIND_H_
#define VEXTREL_CALLS_LINE_KIND_H_

#include <string_view>

namespace vextrel {

// In the order the kinds are tested: a line is of the first kind that fits.
enum class LineKind {
  kSeparator,    // exactly 40 "*"
  kLogon,        // "logged on"
  kDownload,     // "Downloaded file:"
  kUpload,       // "Uploaded file:"
  kMessage,      // "Entered message"
  kNewUser,      // "NEW USER added"
  kCarrierLoss,  // "Loss of carrier detected"
  kLogoff,       // "logged off"
  kBadPassword,  // "Incorrect password attempt"
  kIgnored,      // none of the above
};

// A line's kind and where its keyword first stands.
struct LineClass {
  LineKind kind = LineKind::kIgnored;
  long keywordPosition = 0;  // 1-based; 0 for a separator or ignored line
};

// The kind of `line`, found in one pass over it that passes over most of
// its bytes unread.
LineClass classifyLine(std::string_view line);

}  // namespace vextrel

#endif  // VEXTREL_CALLS_LINE_KIND_H_
