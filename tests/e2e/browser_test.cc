// The web page in a real browser: headless Chromium loads the page of a run
// and shows the plain bulletin's text, in the colour bulletin's colours, and
// tidy finds nothing to mend in it. Linux hosts only: the browser, tidy and
// ansilove are Debian's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/user_records.h"
#include "text/code_page_437.h"

namespace vextrel::testing {
namespace {

const std::string kFixture = std::string(VEXTREL_FIXTURES) + "/worked-example/";

// `word` quoted for the shell.
std::string quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool haveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` through the shell; true when it exits 0.
bool succeeds(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// Chromium without a window, a profile of its own in `profile` and nothing
// that reaches the network; as root, which its sandbox refuses, without the
// sandbox.
std::string chromium(const TempDir& profile) {
  std::string command =
      "timeout 120 chromium --headless --disable-gpu --disable-quic "
      "--no-first-run --disable-background-networking "
      "--disable-component-update --disable-sync --hide-scrollbars "
      "--user-data-dir=" +
      quoted(profile.path());
  if (geteuid() == 0) command += " --no-sandbox";
  return command;
}

// The text of the page's <pre> as the browser's document holds it: the
// markup of its spans dropped and its character references read.
std::string preText(const std::string& dom) {
  const std::size_t open = dom.find("<pre>");
  const std::size_t close = dom.find("</pre>");
  EXPECT_NE(open, std::string::npos) << dom;
  EXPECT_NE(close, std::string::npos) << dom;
  if (open == std::string::npos || close == std::string::npos) return {};
  const std::vector<std::pair<std::string, std::string>> references = {
      {"&amp;", "&"},   {"&lt;", "<"},  {"&gt;", ">"},
      {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", "\xC2\xA0"}};
  std::string text;
  for (std::size_t i = open + 5; i < close;) {
    if (dom[i] == '<') {
      i = dom.find('>', i) + 1;
      continue;
    }
    bool replaced = false;
    for (const auto& [reference, character] : references) {
      if (dom.compare(i, reference.size(), reference) == 0) {
        text += character;
        i += reference.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) text += dom[i++];
  }
  return text;
}

// The plain bulletin's lines decoded from code page 437, each ended by a
// line feed.
std::string decodedLines(const std::string& bulletin) {
  std::string text;
  for (std::size_t start = 0; start < bulletin.size();) {
    std::size_t end = bulletin.find("\r\n", start);
    if (end == std::string::npos) end = bulletin.size();
    text += utf8FromCodePage437(bulletin.substr(start, end - start)) + "\n";
    start = end + 2;
  }
  return text;
}

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveFaketime()) {
      GTEST_SKIP() << "faketime's library is not installed "
                   << "(scripts/packages.txt)";
    }
    for (const char* tool : {"chromium", "tidy", "ansilove"}) {
      if (!haveCommand(tool)) {
        GTEST_SKIP() << tool << " is not installed (scripts/packages.txt)";
      }
    }
  }

  // Runs the program built for "Example Board" on the board with its page at
  // TODAY.HTM.
  void runBoard(const std::string& date) {
    const ProgramResult result =
        runProgram(ProgramRun{VEXTREL_EXAMPLE_BINARY,
                              board_.path(),
                              date,
                              {{"VEXTREL_HTML", "TODAY.HTM"}}});
    ASSERT_EQ(result.exitStatus, 0) << result.output;
  }

  // The page's text as Chromium shows it: the plain bulletin's, line for line.
  void expectBrowserShowsThePlainBulletin() {
    const std::string dom = board_.file("dom.html");
    ASSERT_TRUE(succeeds(chromium(profile_) + " --dump-dom file://" +
                         quoted(board_.file("TODAY.HTM")) + " >" + quoted(dom) +
                         " 2>/dev/null"));
    EXPECT_EQ(preText(readFile(dom)),
              decodedLines(readFile(board_.file("TODAY.BBS"))));
  }

  void expectTidyFindsNothing() {
    EXPECT_TRUE(succeeds("tidy -e -q " + quoted(board_.file("TODAY.HTM"))));
  }

  TempDir board_;
  TempDir profile_;
};

TEST_F(BrowserTest, TheExampleBoardsPageHasTheBulletinsTextAndColours) {
  for (const char* name : {"VEXTRL.CFG", "CALLERS.LOG", "USERS.DAT"}) {
    writeFile(board_.file(name), readFile(kFixture + name));
  }
  runBoard("1995-03-15");
  expectBrowserShowsThePlainBulletin();
  expectTidyFindsNothing();

  // The rows the screenshot shows coloured are those of ansilove's picture
  // of the colour bulletin, colour for colour.
  const std::string shot = board_.file("page.png");
  const std::string drawn = board_.file("ansilove.png");
  ASSERT_TRUE(succeeds(chromium(profile_) +
                       " --window-size=800,600 --screenshot=" + quoted(shot) +
                       " file://" + quoted(board_.file("TODAY.HTM")) +
                       " >/dev/null 2>&1"));
  ASSERT_TRUE(succeeds("ansilove -q -o " + quoted(drawn) + " " +
                       quoted(board_.file("TODAY.ANS")) + " >/dev/null"));
  const std::string rows =
      std::string(VEXTREL_PYTHON) + " " + quoted(VEXTREL_COLOURED_ROWS) + " ";
  ASSERT_TRUE(
      succeeds(rows + quoted(shot) + " >" + quoted(board_.file("page.rows"))));
  ASSERT_TRUE(succeeds(rows + quoted(drawn) + " >" +
                       quoted(board_.file("ansilove.rows"))));
  const std::string pageRows = readFile(board_.file("page.rows"));
  EXPECT_EQ(pageRows, readFile(board_.file("ansilove.rows")));
  // Header, rules, title, box, rows, activity, totals, credit and footer.
  EXPECT_GE(std::count(pageRows.begin(), pageRows.end(), '\n'), 12);
}

// Names and cities that hold every byte a caller log and a user file can
// give them, 1 to 255 but for the line ends and Ctrl-Z in a name: each is
// shown as the character a PC shows, escaped where HTML needs it.
TEST_F(BrowserTest, EveryByteOfANameOrCityIsItsCharacter) {
  std::string nameBytes;
  std::string cityBytes;
  for (int byte = 1; byte <= 255; ++byte) {
    cityBytes += static_cast<char>(byte);
    if (byte != '\r' && byte != 26) nameBytes += static_cast<char>(byte);
  }
  std::string users;
  std::vector<std::string> log;
  for (std::size_t call = 0; call * 17 < nameBytes.size(); ++call) {
    // "~A~" and so on, which no run of consecutive bytes holds, names the
    // user record that gives the call its city.
    const std::string tag = {'~', static_cast<char>('A' + call), '~'};
    const std::string name = tag + nameBytes.substr(call * 17, 17);
    if (call * 20 < cityBytes.size()) {
      users += userRecord(tag, cityBytes.substr(call * 20, 20));
    }
    log.push_back(logonLine(name, "12/23/26", "10:00"));
    log.push_back(logoffLine(name, "12/23/26", "10:30"));
  }
  writeFile(board_.file("VEXTRL.CFG"), settingsFile("", "", "TODAY"));
  writeFile(board_.file("USERS.DAT"), users);
  writeFile(board_.file("CALLERS.LOG"), crlfLines(log));
  runBoard("2026-12-23");
  const std::string bulletin = readFile(board_.file("TODAY.BBS"));
  for (const std::string& bytes :
       {nameBytes.substr(0, 17), cityBytes.substr(0, 20)}) {
    ASSERT_NE(bulletin.find(bytes), std::string::npos) << "not listed";
  }
  expectBrowserShowsThePlainBulletin();
  expectTidyFindsNothing();
}

}  // namespace
}  // namespace vextrel::testing
