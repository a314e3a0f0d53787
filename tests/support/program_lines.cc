// The program's own lines of standard error, the same on every host.
#include <sstream>

#include "support/program.h"

namespace vextrel::testing {

std::vector<std::string> programLines(const std::string& errors) {
  std::vector<std::string> lines;
  std::istringstream stream(errors);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("vextrel: ")) lines.push_back(line);
  }
  return lines;
}

}  // namespace vextrel::testing
