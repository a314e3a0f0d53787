/*
 * Cuts the bytes at the first Ctrl-Z, then builds each line in turn, using the line so far to tell
 * a data CR from a line end.
 */
#include "support/plain_lines.h"

namespace vextrel::testing {

std::vector<std::string> plainLines(const std::string& bytes) {
  // With no Ctrl-Z, find gives npos and substr keeps everything.
  const std::string file = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t next = 0;
  while (next < file.size()) {
    std::string line;
    while (next < file.size()) {
      const char byte = file[next++];
      if (byte == '\0') continue;
      if (byte == '\r' && (line.empty() || line.back() != '\n')) {
        if (next < file.size() && file[next] == '\n') ++next;
        break;
      }
      line += byte;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace vextrel::testing
