// Windows: drive letters are the system's drives, the board name is
// converted from Unicode, the date follows Windows's time zone; a batch file
// and the Task Scheduler start the program, and the manual is vextrel.txt.
#include "platform/host_help.h"

namespace vextrel {

std::string_view hostEnvironmentStart() {
  return "Drive letters in the settings are this system's own drives, and\n"
         "today's date is that of the time zone Windows is set to.\n"
         "\n"
         "Environment:\n"
         "  VEXTREL_BOARD_NAME=NAME     the board's name in the bulletins' "
         "title,\n"
         "                              converted to code page 437, \"?\" for "
         "a\n"
         "                              character it lacks; unset or empty:\n"
         "                              \"";
}

std::string_view hostEnvironmentEnd() {
  return "\"\n"
         "  VEXTREL_HTML=PATH           also write the bulletin as a web page\n"
         "                              there\n"
         "  VEXTREL_QUIET=1             no warnings of a run that goes on\n"
         "\n"
         "Examples: the lines of a logoff batch file, C:\\BBS\\VEXTREL.BAT,\n"
         "then a task of the Task Scheduler that runs it every ten minutes\n"
         "  cd /d C:\\BBS\n"
         "  set VEXTREL_BOARD_NAME=The Quiet Lantern\n"
         "  C:\\VEXTREL\\vextrel.exe >VEXTREL.OUT || type VEXTREL.OUT "
         ">>VEXTREL.ERR\n"
         "  schtasks /create /tn Vextrel /sc minute /mo 10 /tr "
         "C:\\BBS\\VEXTREL.BAT\n"
         "\n";
}

std::string_view hostManual() {
  return "The manual: vextrel.txt, beside vextrel.exe\n";
}

}  // namespace vextrel
