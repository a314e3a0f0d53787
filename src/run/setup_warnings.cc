/*
 * Builds the warning texts for likely mistakes in the setup and tells whether they are wanted. It
 * works from values already read, opens no file and prints nothing; an empty list or string means
 * there is nothing to warn of. The texts on settings quote the line and show the file names that
 * result from it.
 */
#include "run/setup_warnings.h"

#include <optional>

#include "platform/environment.h"
#include "run/failure_detail.h"
#include "text/code_page_437.h"

namespace vextrel {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::string lineOf(int number, std::string_view value) {
  return "line " + std::to_string(number) + " of VEXTRL.CFG, " +
         quotedText(value);
}

// The warnings of directory prefix `value` on line `number`, which is put
// before `fileName`.
void directoryWarnings(int number, std::string_view value,
                       std::string_view fileName,
                       std::vector<std::string>& warnings) {
  // An empty prefix leaves the bare file name, which needs no warning; the calls of front() and
  // back() below also rely on this return.
  if (value.empty()) return;
  const std::string file =
      quotedText(std::string(value) + std::string(fileName));
  // With a blank at both ends, only the one at the start is named.
  if (value.front() == ' ' || value.back() == ' ') {
    warnings.push_back(lineOf(number, value) + ", has a blank at " +
                       (value.front() == ' ' ? "its start" : "its end") +
                       ", which is part of the name: the file is " + file);
  }
  // The prefix is joined as written: "C:\BBS" gives "C:\BBSUSERS.DAT". A value that ends in a
  // blank after its backslash gets this warning as well as the one above.
  if (!isSeparator(value.back())) {
    warnings.push_back(lineOf(number, value) +
                       ", does not end in \\ or /: the file is " + file +
                       "; a directory needs its final backslash");
  }
}

// The last component of path `path`.
std::string_view lastName(std::string_view path) {
  // The colon counts as a separator too, so "C:TODAY" gives "TODAY", and "C:\BBS\" gives an empty
  // name.
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? path
                                             : path.substr(separator + 1);
}

}  // namespace

bool warningsWanted() {
  const std::optional<std::string> quiet =
      environmentValue(std::string(kQuietVariable));
  // Unset and "0" both leave the warnings on; another value turns them off.
  return !quiet || *quiet == "0";
}

std::vector<std::string> settingsWarnings(const Settings& settings) {
  std::vector<std::string> warnings;
  directoryWarnings(3, settings.userFileDir, "USERS.DAT", warnings);
  directoryWarnings(4, settings.logFileDir, "CALLERS.LOG", warnings);
  const std::string_view base = settings.outputBase;
  const std::string bulletins = quotedText(std::string(base) + ".BBS") +
                                " and " +
                                quotedText(std::string(base) + ".ANS");
  // Only the last component is searched for a dot, so "C:\BBS.OLD\TODAY" passes, while "TODAY.BBS"
  // is warned of because it would give "TODAY.BBS.BBS".
  const std::string_view name = lastName(base);
  if (name.empty()) {
    warnings.push_back(lineOf(5, base) +
                       ", has no base name: the bulletins are the hidden " +
                       bulletins + "; write one such as C:\\BBS\\TODAY");
  } else if (name != "." && name != ".." &&
             name.find('.') != std::string_view::npos) {
    warnings.push_back(lineOf(5, base) +
                       ", already has an extension: the bulletins are " +
                       bulletins + "; write the base name alone");
  }
  return warnings;
}

std::string callerLogWarning(std::string_view logPath, bool carriageReturnSeen,
                             bool lineFeedSeen) {
  // A single CR is enough to suppress the warning, and so is a log without any LF, such as an
  // empty one.
  if (carriageReturnSeen || !lineFeedSeen) return "";
  return "the caller log " + utf8FromCodePage437(logPath) +
         " has LF line ends and no CR, so it reads as one single line: "
         "every line must end in CR LF (unix2dos)";
}

}  // namespace vextrel
