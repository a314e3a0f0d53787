// A whole run on arbitrary board files. The input is cut at each "\x1f\x1e"
// into the settings file, the caller log and the user file (a part that is
// not there is a missing file); in the caller log, "03/15/95" stands for
// today. The files go into a fresh board directory beside the bulletins of
// a previous run, the run sequence runs there, and then:
// - a failure carries one of the messages of the failure tables;
// - the settings file, the caller log and the user file are unchanged; a
//   missing user file may have been created, empty;
// - after a success both bulletins are new, begin with the header line and
//   end with the footer line and CR LF;
// - after a failure the colour bulletin is the previous one, and the plain
//   one is either the previous one or a complete new one (when the colour
//   bulletin failed);
// - nothing else in the directory changes and no file is left behind.
// Settings lines 3 to 5 that could lead out of the board directory (an
// absolute path, "..") are replaced before the run.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "board_tree.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "require.h"
#include "run/run_sequence.h"
#include "support/line_model.h"
#include "text/text.h"

namespace vextrel::fuzz {

using testing::firstLines;
using testing::ModelLine;
namespace {

constexpr std::string_view kFileSeparator = "\x1f\x1e";
constexpr std::string_view kTodayInInput = "03/15/95";
constexpr std::string_view kBoardName = "Example Board";
constexpr std::string_view kPreviousPlain = "previous plain\r\n";
constexpr std::string_view kPreviousColour = "previous colour\r\n";
constexpr std::size_t kSettingsLines = 9;

// Where the fuzzer was started, and the directory its boards are made in.
std::string homeDirectory;
std::string boardsDirectory;

struct BoardFiles {
  std::string settings;
  std::optional<std::string> callerLog;
  std::optional<std::string> userFile;
};

BoardFiles splitInput(std::string_view input) {
  std::vector<std::string> parts;
  while (parts.size() < 2) {
    const std::size_t cut = input.find(kFileSeparator);
    if (cut == std::string_view::npos) break;
    parts.emplace_back(input.substr(0, cut));
    input.remove_prefix(cut + kFileSeparator.size());
  }
  parts.emplace_back(input);
  BoardFiles files{parts[0], std::nullopt, std::nullopt};
  if (parts.size() > 1) files.callerLog = parts[1];
  if (parts.size() > 2) files.userFile = parts[2];
  return files;
}

// True when a path setting could name something outside the board.
bool leadsOutside(std::string_view path) {
  return path.find("..") != std::string_view::npos ||
         (!path.empty() && (path.front() == '/' || path.front() == '\\'));
}

// `settings` with lines 3 to 5 that lead outside replaced by "", "" and
// "TODAY". Each of them ends at a CR when the file has nine lines, so the
// other lines stay as they were; with fewer the run never gets to a path.
std::string keepInsideBoard(std::string settings) {
  const std::vector<ModelLine> lines = firstLines(settings, kSettingsLines);
  if (lines.size() < kSettingsLines) return settings;
  const std::string_view replacements[] = {"", "", "TODAY"};
  for (std::size_t line = 4; line >= 2; --line) {
    if (leadsOutside(lines[line].text)) {
      settings.replace(lines[line].start, lines[line].end - lines[line].start,
                       replacements[line - 2]);
    }
  }
  return settings;
}

// Today as the caller log writes dates: "MM/DD/YY".
std::string todayInLog() {
  const CalendarDate date = today();
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month % 100,
                date.day % 100, date.year % 100);
  return text;
}

std::string datedToday(std::string log) {
  const std::string date = todayInLog();
  for (std::size_t at = log.find(kTodayInInput); at != std::string::npos;
       at = log.find(kTodayInInput, at + date.size())) {
    log.replace(at, kTodayInInput.size(), date);
  }
  return log;
}

void writeBytes(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  require(file.good(), "the board's files can be written");
}

void makeBoard(const std::string& board, const BoardFiles& files) {
  std::filesystem::create_directories(board + "/SUB");
  writeBytes(board + "/VEXTRL.CFG", files.settings);
  if (files.callerLog) writeBytes(board + "/CALLERS.LOG", *files.callerLog);
  if (files.userFile) writeBytes(board + "/USERS.DAT", *files.userFile);
  writeBytes(board + "/TODAY.BBS", kPreviousPlain);
  writeBytes(board + "/TODAY.ANS", kPreviousColour);
}

// Runs the run sequence in `board`; the message it failed with, or "".
std::string runIn(const std::string& board) {
  require(chdir(board.c_str()) == 0, "the board can be entered");
  std::string failure;
  try {
    Console console;
    runSequence(console, kBoardName);
  } catch (const Failure& caught) {
    failure = caught.message();
  }
  require(chdir(homeDirectory.c_str()) == 0, "the fuzzer's directory is back");
  return failure;
}

bool isKnownMessage(std::string_view message) {
  return std::find(msg::kAll.begin(), msg::kAll.end(), message) !=
         msg::kAll.end();
}

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         text.substr(text.size() - end.size()) == end;
}

// What the settings say the run may write.
struct RunFiles {
  std::string userFile;  // the name a created user file gets
  std::string plain;     // the bulletins' names
  std::string colour;
  std::string header;  // the first and the last bulletin line
  std::string footer;
};

RunFiles runFilesOf(const std::vector<ModelLine>& settings) {
  const auto name = [](const std::string& path) {
    return std::string(lastComponent(path));
  };
  return {name(settings[2].text + "USERS.DAT"), name(settings[4].text + ".BBS"),
          name(settings[4].text + ".ANS"), settings[5].text, settings[6].text};
}

bool isPlainBulletin(std::string_view bytes, const RunFiles& files) {
  return startsWith(bytes, files.header + "\r\n") &&
         endsWith(bytes, "\r\n" + files.footer + "\r\n");
}

// The colour bulletin opens with a colour sequence before the header line.
bool isColourBulletin(std::string_view bytes, const RunFiles& files) {
  const std::size_t sequenceEnd = bytes.find('m');
  return startsWith(bytes, "\x1b[") && sequenceEnd != std::string_view::npos &&
         startsWith(bytes.substr(sequenceEnd + 1), files.header + "\r\n") &&
         endsWith(bytes, files.footer + "\r\n");
}

void checkChanges(const BoardTree& before, const BoardTree& after,
                  const std::string& failure, const RunFiles& files) {
  bool newPlain = false;
  bool newColour = false;
  for (const auto& [path, bytes] : after) {
    const auto old = before.find(path);
    if (old != before.end() && old->second == bytes) continue;
    const std::string_view name = lastComponent(path);
    require(bytes.has_value(), "no directory is made");
    if (sameName(name, files.plain) && isPlainBulletin(*bytes, files)) {
      newPlain = true;
    } else if (failure.empty() && sameName(name, files.colour) &&
               isColourBulletin(*bytes, files)) {
      newColour = true;
    } else {
      require(old == before.end() && sameName(name, files.userFile) &&
                  bytes->empty(),
              "nothing but the bulletins and a missing user file changes");
    }
  }
  for (const auto& [path, bytes] : before) {
    require(after.count(path) == 1, "no file is removed");
  }
  if (failure.empty()) {
    require(newPlain && newColour, "a successful run writes both bulletins");
  }
}

void checkRun(std::string_view input) {
  BoardFiles files = splitInput(input);
  files.settings = keepInsideBoard(files.settings);
  if (files.callerLog) files.callerLog = datedToday(*files.callerLog);
  const std::string board = boardsDirectory + "/board";
  makeBoard(board, files);
  const BoardTree before = readBoardTree(board);
  const std::string failure = runIn(board);
  const BoardTree after = readBoardTree(board);
  std::filesystem::remove_all(board);

  if (!failure.empty()) {
    require(isKnownMessage(failure), "a failure has a message of the tables");
  }
  const std::vector<ModelLine> settings =
      firstLines(files.settings, kSettingsLines);
  const bool overLong =
      std::any_of(settings.begin(), settings.end(), [](const ModelLine& line) {
        return line.text.size() >= static_cast<std::size_t>(kMaxTextLength);
      });
  if (settings.size() < kSettingsLines || overLong) {
    require(
        failure == (overLong ? msg::kIllegalFunctionCall : msg::kInputPastEnd),
        "settings that cannot be read are reported");
    require(after == before, "settings that cannot be read change nothing");
    return;
  }
  checkChanges(before, after, failure, runFilesOf(settings));
}

void removeBoards() { std::filesystem::remove_all(boardsDirectory); }

}  // namespace
}  // namespace vextrel::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace vextrel::fuzz;
  // No drive letter may lead anywhere: every "X:" path fails.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    unsetenv((std::string("VEXTREL_DRIVE_") + letter).c_str());
  }
  // The banner of every run goes nowhere; libFuzzer reports on stderr.
  const int nowhere = open("/dev/null", O_WRONLY);
  require(nowhere >= 0 && dup2(nowhere, 1) == 1, "stdout is sent nowhere");
  close(nowhere);
  homeDirectory = std::filesystem::current_path().string();
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vextrel-fuzz-XXXXXX").string();
  require(mkdtemp(pattern.data()) != nullptr, "a boards directory is made");
  boardsDirectory = pattern;
  std::atexit(removeBoards);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  vextrel::fuzz::checkRun(
      std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
