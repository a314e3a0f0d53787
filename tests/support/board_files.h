// The files of a board as the board software writes them, for tests.
#ifndef VEXTREL_TESTS_SUPPORT_BOARD_FILES_H_
#define VEXTREL_TESTS_SUPPORT_BOARD_FILES_H_

#include <string>
#include <string_view>
#include <vector>

namespace vextrel::testing {

// A caller-log logon line: "<name> logged on at MM/DD/YY HH:MM".
std::string logonLine(std::string_view name, std::string_view date,
                      std::string_view time);

// A caller-log logoff line: "<name> logged off at MM/DD/YY HH:MM".
std::string logoffLine(std::string_view name, std::string_view date,
                       std::string_view time);

// The lines joined, each ended by CR LF.
std::string crlfLines(const std::vector<std::string>& lines);

// The nine lines of a settings file, each ended by CR LF.
std::string settingsFile(std::string_view userFileDir,
                         std::string_view logFileDir,
                         std::string_view outputBase,
                         std::string_view maxCalls = "25",
                         std::string_view lastCallers = "0");

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_BOARD_FILES_H_
