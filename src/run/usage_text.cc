/*
 * Puts together the texts of --help and --version and returns them as strings; printing is left to
 * the caller. helpText joins three fixed blocks with the parts that depend on the host, and the
 * order in which it appends them is the order on the page. The board name and the version come
 * from the BuildFacts passed in.
 */
#include "run/usage_text.h"

#include <string_view>

#include "platform/host_help.h"

namespace vextrel {

namespace {

// Ends in an empty line, as the other two blocks do, so that the next part can follow without a
// separator.
constexpr std::string_view kWhatItDoes =
    "Usage: vextrel [--help | --version | --check]\n"
    "\n"
    "Writes the \"who called today\" bulletins of a dial-up bulletin board,\n"
    "a plain one in code page 437 (BASE.BBS) and an ANSI-colour one\n"
    "(BASE.ANS), from the board's caller log CALLERS.LOG and user file\n"
    "USERS.DAT. Run it after every call from the board's logoff or event\n"
    "script; it asks nothing, and arguments other than the options are\n"
    "ignored (one that begins with \"--\" is named on standard error).\n"
    "\n";

// The examples line up in the printed text and not in the source, because each escaped backslash
// prints as one character.
constexpr std::string_view kSettings =
    "Settings: VEXTRL.CFG in the current directory, nine lines, each ending\n"
    "in CR LF:\n"
    "  1, 2  free text, not used\n"
    "  3     directory of USERS.DAT, empty or ending in \\   C:\\BBS\\\n"
    "  4     directory of CALLERS.LOG, empty or ending in \\ C:\\BBS\\LOGS\\\n"
    "  5     path and base name of the bulletins            C:\\BBS\\TODAY\n"
    "  6     first line of each bulletin\n"
    "  7     last line of each bulletin\n"
    "  8     calls a day the call table is made for         50\n"
    "  9     0 to list all of today's calls, or N for the last N\n"
    "\n";

constexpr std::string_view kOptionsAndStatus =
    "Options:\n"
    "  -h, --help     print this text and exit\n"
    "  -V, --version  print the version and the built-in board name and exit\n"
    "  --check        explain the setup, what a run would read and write and\n"
    "                 what looks wrong, writing nothing; exit 1 when a run\n"
    "                 would fail\n"
    "\n"
    "Exit status: 0 when both bulletins were written; 1 when the run stopped\n"
    "with a report line such as \"File not found in module VEXTRL20 at\n"
    "address 4F1C:09A2\", the bulletins of the previous run left as they\n"
    "were, and a line on standard error that says what to mend.\n"
    "\n";

}  // namespace

std::string helpText(const BuildFacts& build) {
  std::string text(kWhatItDoes);
  text += kSettings;
  // The board name is set between the two host parts, so these three appends must stay together
  // and in this order.
  text += hostEnvironmentStart();
  text += build.boardName;
  text += hostEnvironmentEnd();
  text += kOptionsAndStatus;
  text += hostManual();
  return text;
}

std::string versionText(const BuildFacts& build) {
  std::string text = "vextrel ";
  text += build.version;
  text += "\nBuilt-in board name: ";
  text += build.boardName;
  // Both lines end in LF, the last one included.
  text += '\n';
  return text;
}

}  // namespace vextrel
