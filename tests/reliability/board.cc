/*
 * Builds a board in memory as a map from file name to bytes, writes it into a directory for the
 * program to run on, and reads the directory back so that two states can be compared byte for
 * byte. The log carries the date of the moment it is built, so a board has to be run on that same
 * day. Linking this code in also sets the web page's variable before the first test, and started
 * programs inherit it.
 */
#include "reliability/board.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "reliability/process.h"
#include "support/board_files.h"
#include "support/temp_dir.h"
#include "support/today_text.h"
#include "support/user_records.h"

namespace vextrel::testing {

namespace {

// The largest table capacity a settings file may ask for; more calls than
// that make the table grow.
constexpr int kLargestCapacity = 16000;

// Today as a caller-log date, "MM/DD/YY".
std::string todayInLog() {
  const std::string today = todayText();  // "MM-DD-YYYY"
  // "03-15-1995" becomes "03/15/95": the century at offset 6 is skipped.
  return today.substr(0, 2) + "/" + today.substr(3, 2) + "/" +
         today.substr(8, 2);
}

std::string clockTime(int minuteOfDay) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24,
                minuteOfDay % 60);
  return text;
}

// The "#" marks keep one caller's name from containing another's.
std::string callerName(int number) {
  return "Caller #" + std::to_string(number) + "#";
}

std::string callerLog(int calls) {
  const std::string date = todayInLog();
  std::vector<std::string> lines = {std::string(40, '*')};
  for (int i = 1; i <= calls; ++i) {
    // Logons stay below minute 1380, so the logoff seven minutes later is at most minute 1386,
    // 23:06, and no call crosses midnight. Call 1380 starts again at 00:00.
    const int logon = i % 1380;
    lines.push_back(logonLine(callerName(i), date, clockTime(logon)));
    if (i % 3 == 0) lines.push_back("   Downloaded file: GAMES.ZIP");
    if (i % 5 == 0) lines.push_back("   Entered message to Sysop");
    lines.push_back(logoffLine(callerName(i), date, clockTime(logon + 7)));
  }
  return crlfLines(lines);
}

std::string users(int calls) {
  std::string file;
  // The names have to match those in callerLog(). With 20 calls, callers 7 and 14 get a record;
  // with fewer than 7 the file is empty.
  for (int i = 7; i <= calls; i += 7) {
    file += userRecord(callerName(i), "Town " + std::to_string(i));
  }
  return file;
}

// Names the web page for every run of the test program, those it starts
// and those it makes in its own process alike.
class WebPageEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { setenv("VEXTREL_HTML", kWebPage, 1); }
};

// The initializer registers the environment before main() runs the tests. GoogleTest takes
// ownership of the object, so it must not be deleted here; the variable exists only to make the
// call happen.
[[maybe_unused]] ::testing::Environment* const kWebPageEnvironment =
    ::testing::AddGlobalTestEnvironment(new WebPageEnvironment);

}  // namespace

bool clockInCentury19() { return todayText().substr(6, 2) == "19"; }

DirectoryContents boardWithCalls(int calls) {
  const std::string capacity =
      std::to_string(std::min(calls, kLargestCapacity));
  return {
      {"VEXTRL.CFG", settingsFile("", "", "TODAY", capacity, "0")},
      {"CALLERS.LOG", callerLog(calls)},
      {"USERS.DAT", users(calls)},
      {kPlainBulletin, crlfLines({"Yesterday on the board", "3 calls"})},
      {kColourBulletin,
       crlfLines({"\x1b[1;36mYesterday on the board", "3 calls\x1b[0m"})},
      {kWebPage, "<!DOCTYPE html>\n<pre>Yesterday on the board</pre>\n"},
  };
}

DirectoryContents readDirectory(const std::string& path) {
  DirectoryContents contents;
  for (const std::string& name : listDirectory(path)) {
    const std::string file = path + "/" + name;
    // Subdirectories are left out, but hidden files are kept, so a leftover temporary shows up as
    // "extra" in differences().
    if (std::filesystem::is_regular_file(file)) contents[name] = readFile(file);
  }
  return contents;
}

void writeDirectory(const std::string& path,
                    const DirectoryContents& contents) {
  for (const auto& [name, bytes] : contents)
    writeFile(path + "/" + name, bytes);
}

// An empty result means that both hold the same names and bytes. A changed file can show two equal
// sizes, since the bytes themselves are compared.
std::string differences(const DirectoryContents& actual,
                        const DirectoryContents& expected) {
  std::string found;
  for (const auto& [name, bytes] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end()) {
      found += " missing " + name + ";";
    } else if (it->second != bytes) {
      found += " changed " + name + " (" + std::to_string(it->second.size()) +
               " bytes, expected " + std::to_string(bytes.size()) + ");";
    }
  }
  for (const auto& [name, bytes] : actual) {
    if (!expected.contains(name)) found += " extra " + name + ";";
  }
  return found;
}

FaultlessRuns faultlessRuns(const std::vector<std::string>& command,
                            const DirectoryContents& board,
                            const std::string& directory) {
  FaultlessRuns runs;
  for (int i = 0; i < 3; ++i) {
    // Puts the old bulletins back, so each run has the same work to do. Files that are not part of
    // `board` stay from one run to the next, and `fresh` is what the third run leaves.
    writeDirectory(directory, board);
    runs.longest = std::max(runs.longest, timedRun(command, directory));
  }
  runs.fresh = readDirectory(directory);
  return runs;
}

std::vector<std::string> temporaryBulletins(const std::string& path) {
  std::vector<std::string> found;
  for (const std::string& name : listDirectory(path)) {
    for (const std::string bulletin : kRenewedFiles) {
      // The leading dot and the dot after the name are both needed: ".TODAY.BBS.1" would match,
      // the finished TODAY.BBS does not.
      if (name.starts_with("." + bulletin + ".")) found.push_back(name);
    }
  }
  return found;
}

// Call this only when no run is under way in `path`, since a temporary still being written has the
// same kind of name. A file that is already gone is passed over.
void removeTemporaryBulletins(const std::string& path) {
  for (const std::string& name : temporaryBulletins(path)) {
    unlink((path + "/" + name).c_str());
  }
}

}  // namespace vextrel::testing
