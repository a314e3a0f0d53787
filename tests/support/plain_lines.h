// The lines of a text file read the plain way, one byte at a time, to check
// the buffered line readers against.
#ifndef VEXTREL_TESTS_SUPPORT_PLAIN_LINES_H_
#define VEXTREL_TESTS_SUPPORT_PLAIN_LINES_H_

#include <string>
#include <vector>

namespace vextrel::testing {

// The lines of `bytes`: a line ends at a CR that does not follow an LF of
// its line, an LF right after that CR belongs to the line end, zero bytes
// are dropped and the first Ctrl-Z ends the file.
std::vector<std::string> plainLines(const std::string& bytes);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_PLAIN_LINES_H_
