// The nine settings of VEXTRL.CFG, by line, read exactly as written.
#ifndef VEXTREL_RUN_SETTINGS_H_
#define VEXTREL_RUN_SETTINGS_H_

#include "text/line_reader.h"
#include "text/text.h"

namespace vextrel {

struct Settings {
  Text settingsLine1;  // kept, not used
  Text settingsLine2;  // kept, not used
  Text userFileDir;    // put before "USERS.DAT"
  Text logFileDir;     // put before "CALLERS.LOG"
  Text outputBase;     // put before ".BBS" and ".ANS"
  Text headerLine;     // first line of each bulletin
  Text footerLine;     // last line of each bulletin
  Text maxCallsLine;   // the number of calls the call table has room for
  Text lastCallers;    // "0" for all of today's calls, else how many to list
};

// The settings file's name, looked for in the current directory.
inline constexpr std::string_view kSettingsFileName = "VEXTRL.CFG";

// How far reading VEXTRL.CFG got, for the line that explains a short file.
struct SettingsReading {
  int linesRead = 0;          // the lines read before the file ended
  bool lineFeedSeen = false;  // one of them held a LF, which ends no line
};

// Reads the first nine lines of VEXTRL.CFG; fewer is "Input past end of file".
// `reading` tells how far it got.
Settings readSettings(SettingsReading& reading);

// Reads the nine settings lines from `file`.
Settings readSettingsFrom(LineReader& file);

// Reads the nine settings lines from `file`, counting them into `reading`.
Settings readSettingsFrom(LineReader& file, SettingsReading& reading);

// parseNumber of line 8, held in single precision.
float maxCalls(const Settings& settings, const Where& where = Where::current());

}  // namespace vextrel

#endif  // VEXTREL_RUN_SETTINGS_H_
