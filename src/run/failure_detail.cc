/*
 * Turns a failure and the progress of its run into one line of text. detailLine picks the branch:
 * a file message goes to fileDetail whatever the step, out of memory comes next, and the rest is
 * explained mostly by step, since one message can mean different things in different steps. fileOf
 * supplies the file, its wording and its settings line to the branches that name a file. Nothing
 * here keeps state or changes the progress, so the progress must still hold the step that failed
 * and the settings it worked with.
 */
#include "run/failure_detail.h"

#include <algorithm>
#include <array>

#include "base/failure_messages.h"
#include "text/code_page_437.h"

namespace vextrel {

namespace {

// The file a step uses, as the settings make its name, and how it is named.
struct StepFile {
  std::string dosPath;    // "" for a step without a file
  std::string_view what;  // "the caller log"
  std::string_view verb;  // "open", "write"
  // 0 when no line names the file, as with the settings file and the web page.
  int settingsLine = 0;   // the line of VEXTRL.CFG that names it
};

// The file of the run that host path or DOS path `path` names, when the
// files are put in place together.
StepFile placedFile(const RunProgress& progress, std::string_view path) {
  const Settings& settings = progress.settings;
  // The extension alone is enough, because a host path such as /srv/dos/c/BBS/TODAY.ANS does not
  // equal the DOS name C:\BBS\TODAY.ANS. The comparison heeds case, and the name returned is the
  // one made from the settings, not `path`.
  for (const std::string_view extension : {".BBS", ".ANS"}) {
    const std::string dosPath = settings.outputBase + std::string(extension);
    if (path == dosPath || path.ends_with(std::string(extension))) {
      return {
          dosPath,
          extension == ".BBS" ? "the plain bulletin" : "the colour bulletin",
          "replace", 5};
    }
  }
  // A path with neither extension ends here, and so does a failure that carries no path.
  return {progress.webPagePath, "the web page", "replace", 0};
}

// `cause` counts only while files are put in place, where one step handles several files.
// Directory and file name are joined with nothing between them, so C:\BBS\LOGS gives
// C:\BBS\LOGSCALLERS.LOG, the mistake that fileHint looks for.
StepFile fileOf(const RunProgress& progress, const FailureCause& cause = {}) {
  const Settings& settings = progress.settings;
  switch (progress.step) {
    case RunStep::kSettings:
      return {std::string(kSettingsFileName), "the settings file", "open", 0};
    case RunStep::kUserFileCount:
    case RunStep::kLocations:
      return {settings.userFileDir + "USERS.DAT", "the user file", "open", 3};
    case RunStep::kCallerLog:
      return {settings.logFileDir + "CALLERS.LOG", "the caller log", "open", 4};
    case RunStep::kPlainBulletin:
      return {settings.outputBase + ".BBS", "the plain bulletin", "write", 5};
    case RunStep::kColourBulletin:
      return {settings.outputBase + ".ANS", "the colour bulletin", "write", 5};
    case RunStep::kWebPage:
      return {progress.webPagePath, "the web page", "write", 0};
    case RunStep::kPutInPlace:
      return placedFile(progress,
                        cause.dosPath.empty() ? cause.hostPath : cause.dosPath);
    case RunStep::kBanner:
    case RunStep::kCallTable:
    case RunStep::kDayTotals:
      break;
  }
  return {};
}

// What the run was doing in `progress`'s step, for the failures that
// involve no file of their own.
std::string doing(const RunProgress& progress) {
  // Asked without a cause, which is enough: the one step whose file depends on it is described
  // below without naming a file.
  const StepFile file = fileOf(progress);
  switch (progress.step) {
    case RunStep::kBanner:
      return "showing the banner";
    case RunStep::kSettings:
      return "reading VEXTRL.CFG";
    case RunStep::kUserFileCount:
      return "measuring the user file " + utf8FromCodePage437(file.dosPath);
    case RunStep::kCallTable:
      return "making the call table of line 8 of VEXTRL.CFG, " +
             quotedText(progress.settings.maxCallsLine);
    case RunStep::kCallerLog:
      return "reading the caller log " + utf8FromCodePage437(file.dosPath);
    case RunStep::kLocations:
      return "reading the user file " + utf8FromCodePage437(file.dosPath);
    case RunStep::kDayTotals:
      return "counting the calls to list by line 9 of VEXTRL.CFG, " +
             quotedText(progress.settings.lastCallers);
    case RunStep::kPlainBulletin:
    case RunStep::kColourBulletin:
    case RunStep::kWebPage:
      return "writing " + std::string(file.what) + " " +
             utf8FromCodePage437(file.dosPath);
    case RunStep::kPutInPlace:
      return "putting the bulletins in place";
  }
  return "running";
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The messages of a file the host failed to open, read or write.
bool isFileMessage(std::string_view message) {
  // A message missing from this list would be explained by its step instead, and the host path and
  // host error would not be shown.
  constexpr std::array kFileMessages = {
      msg::kFileNotFound,      msg::kPathNotFound,  msg::kPermissionDenied,
      msg::kAccessError,       msg::kTooManyFiles,  msg::kBadFileName,
      msg::kDeviceUnavailable, msg::kDiskFull,      msg::kDiskNotReady,
      msg::kDeviceTimeout,     msg::kOutOfPaper,    msg::kDeviceFault,
      msg::kDiskMediaError,    msg::kDeviceIoError,
  };
  return std::find(kFileMessages.begin(), kFileMessages.end(), message) !=
         kFileMessages.end();
}

// The messages of a read or write that failed, rather than an open.
bool isTransferMessage(std::string_view message) {
  // Each of these is in the list of isFileMessage too, which matters because fileDetail is reached
  // only for messages of that list.
  constexpr std::array kTransferMessages = {
      msg::kDiskFull,      msg::kDiskNotReady, msg::kDeviceTimeout,
      msg::kOutOfPaper,    msg::kDeviceFault,  msg::kDiskMediaError,
      msg::kDeviceIoError,
  };
  return std::find(kTransferMessages.begin(), kTransferMessages.end(),
                   message) != kTransferMessages.end();
}

// What the host did not say about a file failure with `message`: the usual
// cause and what to do, or "".
std::string fileHint(std::string_view message, std::string_view hostError,
                     const StepFile& file, const RunProgress& progress) {
  const std::string directory =
      file.settingsLine == 3   ? progress.settings.userFileDir
      : file.settingsLine == 4 ? progress.settings.logFileDir
                               : "";
  if ((message == msg::kFileNotFound || message == msg::kPathNotFound) &&
      !directory.empty() && !isSeparator(directory.back())) {
    return "line " + std::to_string(file.settingsLine) + " of VEXTRL.CFG, " +
           quotedText(directory) + ", does not end in \\ or /, so the name " +
           "runs on into the file's own";
  }
  if (message == msg::kFileNotFound) {
    return "line " + std::to_string(file.settingsLine) +
           " of VEXTRL.CFG names its directory";
  }
  if (message == msg::kPathNotFound) {
    // An unmapped or missing drive carries its own hint.
    const bool hinted = !hostError.empty() && hostError.back() == ')';
    return file.settingsLine == 0 || hinted
               ? ""
               : "line " + std::to_string(file.settingsLine) +
                     " of VEXTRL.CFG names its directory";
  }
  if (message == msg::kPermissionDenied) {
    return "another program holds the file, or its disk is write-protected";
  }
  if (message == msg::kAccessError) {
    return "the file is read-only or a directory, or this user may not use it";
  }
  if (message == msg::kTooManyFiles) {
    return "its directory has no room for another entry, or no file handle "
           "is free";
  }
  if (message == msg::kDiskFull) return "free some room on its disk";
  // A bad file name or a device error, for example, has no hint, and fileDetail then adds no
  // parentheses.
  return "";
}

// Puts together verb, file, DOS path, host path, reason and hint, in that order.
std::string fileDetail(const Failure& failure, const RunProgress& progress,
                       std::string_view currentDirectory) {
  const FailureCause& cause = failure.cause();
  const StepFile file = fileOf(progress, cause);
  // Handled apart because no settings line names the settings file; the directory searched is what
  // helps the operator.
  if (progress.step == RunStep::kSettings &&
      failure.message() == msg::kFileNotFound) {
    return "no VEXTRL.CFG in " + std::string(currentDirectory) +
           ": the settings file is read from the current directory";
  }
  // The path recorded with the failure wins, and the one rebuilt from the settings fills in when
  // there is none.
  const std::string dosPath =
      cause.dosPath.empty() ? file.dosPath : cause.dosPath;
  const bool transfer = isTransferMessage(failure.message());
  // A disk that is not ready during the caller log step turns "open" into "read"; "write" and
  // "replace" stay as they are, since they fit a failed open and a failed transfer alike.
  std::string line =
      "cannot " +
      std::string(transfer && file.verb == "open" ? std::string_view("read")
                                                  : file.verb) +
      " " + std::string(file.what) + " " + utf8FromCodePage437(dosPath);
  // The host path is left out when it adds nothing, as for VEXTRL.CFG, where both paths can be the
  // same. It goes in as the host spells it, while the DOS path is converted from code page 437.
  if (!cause.hostPath.empty() && cause.hostPath != dosPath) {
    line += " (" + cause.hostPath + ")";
  }
  line += ": ";
  // Without words from the host the message itself is the reason, as in "Out of paper".
  line += cause.hostError.empty() ? failure.message() : cause.hostError;
  const std::string hint =
      fileHint(failure.message(), cause.hostError, file, progress);
  if (!hint.empty()) line += " (" + hint + ")";
  return line;
}

std::string settingsDetail(const Failure& failure,
                           const RunProgress& progress) {
  const SettingsReading& reading = progress.settingsReading;
  if (failure.message() == msg::kInputPastEnd) {
    // Asked before the lines are counted in the answer, because with LF ends that count would
    // mislead: a full file can show as a single line.
    if (reading.lineFeedSeen) {
      return "VEXTRL.CFG has LF line ends: every line must end in CR LF "
             "(unix2dos VEXTRL.CFG)";
    }
    return "VEXTRL.CFG has " + std::to_string(reading.linesRead) +
           (reading.linesRead == 1 ? " line" : " lines") +
           ": it needs nine, one setting on each (see vextrel --help; a "
           "Ctrl-Z byte ends the file)";
  }
  return "line " + std::to_string(reading.linesRead + 1) +
         " of VEXTRL.CFG is 32767 bytes or longer: is it the settings file?";
}

std::string callTableDetail(const Failure& failure,
                            const RunProgress& progress) {
  const std::string line8 =
      "line 8 of VEXTRL.CFG, " + quotedText(progress.settings.maxCallsLine);
  const std::string_view message = failure.message();
  std::string problem;
  if (message == msg::kOverflow) {
    problem = ", is a number beyond 32767";
  } else if (message == msg::kTypeMismatch) {
    problem = ", is no whole number that fits its % or & mark";
  } else if (message == msg::kOutOfMemory) {
    problem = ", asks for a call table larger than memory allows";
  } else {
    problem = ", asks for a call table the program cannot make";
  }
  return line8 + problem +
         ": write how many calls a day the table has room for, a whole "
         "number from 1 up such as 50";
}

// File failures and out of memory have been dealt with by detailLine before this. Two messages
// mean overlong lines; what is left is taken for a time that did not parse, and its message is
// shown in parentheses.
std::string callerLogDetail(const Failure& failure,
                            const RunProgress& progress) {
  const std::string log =
      "the caller log " + utf8FromCodePage437(fileOf(progress).dosPath);
  if (failure.message() == msg::kIllegalFunctionCall) {
    return log +
           " has a line of 32767 bytes or more (a log with LF line ends is "
           "one single line: unix2dos)";
  }
  if (failure.message() == msg::kOutOfStringSpace) {
    return log +
           " has lines too long to hold (a log with LF line ends is one "
           "single line: unix2dos)";
  }
  return log + " has a time that cannot be read as a number (" +
         failure.message() + ")";
}

std::string bulletinDetail(const Failure& failure,
                           const RunProgress& progress) {
  // Both parts of the title are quoted, so the operator can see which of them is long.
  return failure.message() + " while " + doing(progress) +
         ": a text of the bulletin is longer than the program can hold; the "
         "title is the board name " +
         quotedText(progress.boardName) + " with line 9 of VEXTRL.CFG, " +
         quotedText(progress.settings.lastCallers);
}

// True in the steps that read the count of line 9: the totals, and the
// bulletins, where a count that does not parse first stops the run.
bool readsLine9(RunStep step) {
  return step == RunStep::kDayTotals || step == RunStep::kPlainBulletin ||
         step == RunStep::kColourBulletin || step == RunStep::kWebPage;
}

}  // namespace

// Quotes inside the text are not escaped, as the result is for reading and not for parsing.
std::string quotedText(std::string_view text) {
  return "\"" + utf8FromCodePage437(text) + "\"";
}

std::string detailLine(const Failure& failure, const RunProgress& progress,
                       std::string_view currentDirectory) {
  const std::string_view message = failure.message();
  std::string detail;
  if (isFileMessage(message)) {
    detail = fileDetail(failure, progress, currentDirectory);
  } else if (message == msg::kOutOfMemory) {
    detail = progress.step == RunStep::kCallTable
                 ? callTableDetail(failure, progress)
                 : "out of memory while " + doing(progress) +
                       ": give the program more memory";
  } else if (progress.step == RunStep::kSettings) {
    detail = settingsDetail(failure, progress);
  } else if (progress.step == RunStep::kCallTable) {
    detail = callTableDetail(failure, progress);
  } else if (progress.step == RunStep::kCallerLog) {
    detail = callerLogDetail(failure, progress);
  } else if (readsLine9(progress.step) &&
             (message == msg::kOverflow || message == msg::kTypeMismatch)) {
    detail = "line 9 of VEXTRL.CFG, " +
             quotedText(progress.settings.lastCallers) +
             ", is no number of calls to list (" + std::string(message) +
             "): write 0 for all of today's calls, or how many of the last "
             "ones to list";
  } else if (progress.step == RunStep::kPlainBulletin ||
             progress.step == RunStep::kColourBulletin ||
             progress.step == RunStep::kWebPage) {
    detail = bulletinDetail(failure, progress);
  } else {
    // What has no answer of its own ends here, as in "Out of string space while reading the user
    // file C:\BBS\USERS.DAT".
    detail = std::string(message) + " while " + doing(progress);
  }
  return "vextrel: " + detail;
}

}  // namespace vextrel
