/*
 * Builds text for a test board's files in memory, writing nothing to disk: single caller log lines
 * without a line ending, and whole contents whose line endings crlfLines adds.
 */
#include "support/board_files.h"

namespace vextrel::testing {

std::string logonLine(std::string_view name, std::string_view date,
                      std::string_view time) {
  // Each view is copied into a string because `+` may not join a string and a string_view.
  return std::string(name) + " logged on at " + std::string(date) + " " +
         std::string(time);
}

std::string logoffLine(std::string_view name, std::string_view date,
                       std::string_view time) {
  return std::string(name) + " logged off at " + std::string(date) + " " +
         std::string(time);
}

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  // The last line gets its CR LF too; an empty list gives no bytes.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string settingsFile(std::string_view userFileDir,
                         std::string_view logFileDir,
                         std::string_view outputBase, std::string_view maxCalls,
                         std::string_view lastCallers) {
  return crlfLines({"Vextrel settings", "", std::string(userFileDir),
                    std::string(logFileDir), std::string(outputBase),
                    "Today on the board", "Press Enter to continue",
                    std::string(maxCalls), std::string(lastCallers)});
}

}  // namespace vextrel::testing
