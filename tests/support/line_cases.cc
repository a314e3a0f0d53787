/*
 * Holds a line reader to known answers from two sources: a table of small files with their lines
 * written out, and random files whose lines come from plainLines(). Both vary the buffer and chunk
 * sizes, since a reader is most likely to go wrong where a cut falls beside a line end. A separate
 * table covers lines at the limit of kMaxTextLength.
 */
#include "support/line_cases.h"

#include <gtest/gtest.h>

#include <random>

#include "base/failure_messages.h"
#include "support/line_model.h"
#include "text/text.h"

namespace vextrel::testing {

using namespace std::string_literals;

const std::vector<LinesCase>& lineCases() {
  // The s suffix keeps the bytes after a zero byte, where a plain literal would end. In
  // CrAfterSeveralDataLfs the first CR follows a data LF and is data; the second follows a CR, so
  // it ends the line.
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
      {"CtrlZEndsTheFile",
       "ab\r\ncd\x1a"
       "ef\r\ngh",
       {"ab", "cd"}},
      {"CtrlZAfterCr", "ab\r\x1a\n", {"ab"}},
      {"CtrlZAtStart",
       "\x1a"
       "ab",
       {}},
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

void checkLineCases(const ReadLines& read) {
  for (const LinesCase& c : lineCases()) {
    // Sizes start at 1, and the last one holds the whole file with a byte to spare. An empty file
    // is still tried once, with 1 and 1.
    for (std::size_t buffer = 1; buffer <= c.bytes.size() + 1; ++buffer) {
      for (std::size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
        ASSERT_EQ(read(c.bytes, buffer, chunk), c.expected)
            << c.name << " buffer " << buffer << " chunk " << chunk;
      }
    }
  }
}

void checkRandomFiles(const ReadLines& read, int rounds) {
  // Three of the nine bytes are CR and three are LF, so runs of line ends come up often.
  const std::string bytes = "ab\r\r\r\n\n\n"s + '\0';
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 random(19950307);
  // Gives 0 to count - 1; `count` must not be 0, as the subtraction would wrap.
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (int round = 0; round < rounds; ++round) {
    std::string file;
    for (std::size_t n = pick(60); n > 0; --n) {
      file += pick(300) == 0 ? '\x1a' : bytes[pick(bytes.size())];
    }
    const std::size_t buffer = 1 + pick(file.size() + 2);
    const std::size_t chunk = 1 + pick(file.size() + 2);
    ASSERT_EQ(read(file, buffer, chunk), plainLines(file))
        << "round " << round << ", buffer " << buffer << ", chunk " << chunk;
  }
}

const std::vector<LongLineCase>& longLineCases() {
  // One byte below kMaxTextLength is the longest line that reads without a message. Zero bytes do
  // not count towards it: the third case has two and still passes, while the `y` after a zero byte
  // makes the sixth too long.
  static const std::string longest(kMaxTextLength - 1, 'x');
  static const std::string tooLong(kMaxTextLength, 'x');
  static const std::vector<LongLineCase> cases = {
      {longest + "\r\n", ""},
      {longest, ""},
      {"\0"s + longest + "\0\r"s, ""},
      {tooLong + "\r\n", msg::kIllegalFunctionCall},
      {tooLong, msg::kIllegalFunctionCall},
      {longest + "\0y\r"s, msg::kIllegalFunctionCall},
      {std::string(1 << 20, 'x'), msg::kIllegalFunctionCall},
  };
  return cases;
}

}  // namespace vextrel::testing
