// Small files that show each rule of a text file's lines, for the tests of
// every line reader.
#ifndef VEXTREL_TESTS_SUPPORT_LINE_CASES_H_
#define VEXTREL_TESTS_SUPPORT_LINE_CASES_H_

#include <string>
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

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_LINE_CASES_H_
