#include "support/line_cases.h"

namespace vextrel::testing {

using namespace std::string_literals;

const std::vector<LinesCase>& lineCases() {
  static const std::vector<LinesCase> cases = {
      {"CrLfAndNoFinalLineEnd", "ab\r\ncd", {"ab", "cd"}},
      {"LoneLfIsData", "ab\ncd\r\n", {"ab\ncd"}},
      {"CrAloneEndsLines", "ab\rcd\r", {"ab", "cd"}},
      {"LfOnlyFileIsOneLine", "ab\ncd\nef\n", {"ab\ncd\nef\n"}},
      {"CrAfterDataLfIsData", "ab\n\rcd\rx", {"ab\n\rcd", "x"}},
      {"CrAfterSeveralDataLfs", "a\n\n\r\rb", {"a\n\n\r", "b"}},
      {"ZeroBytesDropped", "a\0b\0\r\n\0"s, {"ab", ""}},
      {"ZeroBetweenLfAndCr", "ab\n\0\0\rcd\r"s, {"ab\n\rcd"}},
      {"ZeroAfterCrStartsNextLine", "ab\r\0\ncd"s, {"ab", "\ncd"}},
      {"EmptyLines", "\r\n\r\n\r", {"", "", ""}},
      {"CrCrLf", "ab\r\r\ncd", {"ab", "", "cd"}},
      {"CtrlZEndsTheFile", "ab\r\ncd\x1a" "ef\r\ngh", {"ab", "cd"}},
      {"CtrlZAfterCr", "ab\r\x1a\n", {"ab"}},
      {"CtrlZAtStart", "\x1a" "ab", {}},
      {"EmptyFile", "", {}},
      {"OnlyZeroBytes", "\0\0"s, {""}},
      {"BlanksAndTabsKept", " \tab \t\r\n", {" \tab \t"}},
      {"OtherBytesKept", "\x1b[1m\xCD\xFF\r\n", {"\x1b[1m\xCD\xFF"}},
      {"Mixed",
       "Joe\r\n\0\n\rx\r\ry\n\0\r\r\n\x01\r\0\r\nz\x1a\r\n"s,
       {"Joe", "\n\rx", "", "y\n\r", "\x01", "", "z"}},
  };
  return cases;
}

}  // namespace vextrel::testing
