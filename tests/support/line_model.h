// A plain model of the text-file line rules, one byte at a time, that the
// tests and the fuzz targets hold the line readers against: a line ends at CR,
// an LF right after that CR belongs to the line end, an LF on its own is data
// and so is a CR right after such an LF, zero bytes are dropped, and the first
// Ctrl-Z is the end of the file.
#ifndef VEXTREL_TESTS_SUPPORT_LINE_MODEL_H_
#define VEXTREL_TESTS_SUPPORT_LINE_MODEL_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vextrel::testing {

// One line as the model reads it.
struct ModelLine {
  std::string text;       // the line without its line end
  std::size_t start = 0;  // where its bytes begin in the file
  std::size_t end = 0;    // where its line end (or the file's end) begins
  bool endsAtCarriageReturn = false;  // false when the file's end ended it
};

// Reads the lines of `bytes` up to the end of the file.
class LineModel {
 public:
  explicit LineModel(std::string_view bytes);

  // True when no byte is left before the end of the file or a Ctrl-Z.
  bool endOfFile() const { return position_ == end_; }

  // The next line; only to be called when endOfFile() is false.
  ModelLine readLine();

 private:
  std::string_view bytes_;
  std::size_t end_;
  std::size_t position_ = 0;
};

// The first `count` lines of `bytes`, fewer when the file ends first.
std::vector<ModelLine> firstLines(std::string_view bytes, std::size_t count);

// The texts of all lines of `bytes`.
std::vector<std::string> plainLines(std::string_view bytes);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_LINE_MODEL_H_
