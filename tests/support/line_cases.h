// Small files that show each rule of a text file's lines, and the checks
// that every line reader passes on them and on random files.
#ifndef VEXTREL_TESTS_SUPPORT_LINE_CASES_H_
#define VEXTREL_TESTS_SUPPORT_LINE_CASES_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vextrel::testing {

// A file and the lines a reader reads from it.
struct LinesCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> expected;
};

// One file for each rule, with every special byte placed so that some
// buffer cut falls right before and right after it.
const std::vector<LinesCase>& lineCases();

// The lines a reader under test reads from `bytes` through a buffer of
// `bufferSize` bytes, from a source that gives at most `chunk` bytes a
// read, asking endOfFile before each line as the callers do.
using ReadLines = std::function<std::vector<std::string>(
    const std::string& bytes, std::size_t bufferSize, std::size_t chunk)>;

// Holds `read` to each of lineCases() with every buffer and chunk size up
// to one byte more than the file.
void checkLineCases(const ReadLines& read);

// Holds `read` to the line model on `rounds` random files of line ends,
// zero bytes and the odd Ctrl-Z, with random buffer and chunk sizes.
void checkRandomFiles(const ReadLines& read, int rounds);

// A file whose first line is as long as a text may be, or too long, and
// the message that reading that line ends the run with, "" for none.
struct LongLineCase {
  std::string bytes;
  std::string_view message;
};

const std::vector<LongLineCase>& longLineCases();

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_LINE_CASES_H_
