/*
 * Walks the bytes once, from position_ to end_, and hands out one line for each readLine() call.
 * The list functions check endOfFile() before each call, so an empty file gives no lines.
 */
#include "support/line_model.h"

namespace vextrel::testing {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFileMark = 26;

}  // namespace

LineModel::LineModel(std::string_view bytes)
    : bytes_(bytes), end_(bytes.find(kEndOfFileMark)) {
  // Without a Ctrl-Z, end_ would stay npos, which position_ does not reach, and endOfFile() would
  // not turn true.
  if (end_ == std::string_view::npos) end_ = bytes.size();
}

ModelLine LineModel::readLine() {
  ModelLine line;
  line.start = position_;
  while (position_ < end_) {
    const char byte = bytes_[position_];
    // Looks at the text kept so far, not at the byte before, so dropped zero bytes between LF and
    // CR change nothing: LF, zero, CR still makes the CR data.
    const bool afterDataLineFeed =
        !line.text.empty() && line.text.back() == kLineFeed;
    if (byte == kCarriageReturn && !afterDataLineFeed) {
      line.end = position_;
      line.endsAtCarriageReturn = true;
      ++position_;
      // Only an LF directly after the CR is passed over; after CR, zero, LF the LF is data of the
      // next line.
      if (position_ < end_ && bytes_[position_] == kLineFeed) ++position_;
      return line;
    }
    if (byte != '\0') line.text.push_back(byte);
    ++position_;
  }
  line.end = position_;
  return line;
}

std::vector<ModelLine> firstLines(std::string_view bytes, std::size_t count) {
  LineModel model(bytes);
  std::vector<ModelLine> lines;
  while (lines.size() < count && !model.endOfFile()) {
    lines.push_back(model.readLine());
  }
  return lines;
}

std::vector<std::string> plainLines(std::string_view bytes) {
  LineModel model(bytes);
  std::vector<std::string> lines;
  while (!model.endOfFile()) lines.push_back(model.readLine().text);
  return lines;
}

}  // namespace vextrel::testing
