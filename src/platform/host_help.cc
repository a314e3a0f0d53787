// Linux and the other POSIX hosts: the drive map, the board name in code
// page 437 or UTF-8, TZ, a shell script and a crontab, and man.
#include "platform/host_help.h"

namespace vextrel {

std::string_view hostEnvironmentStart() {
  return "Environment:\n"
         "  VEXTREL_DRIVE_C=/srv/dos/c  host directory of DOS drive C:, one\n"
         "                              variable per drive letter\n"
         "  VEXTREL_BOARD_NAME=NAME     the board's name in the bulletins' "
         "title,\n"
         "                              in code page 437, or UTF-8 converted;\n"
         "                              unset or empty: \"";
}

std::string_view hostEnvironmentEnd() {
  return "\"\n"
         "  VEXTREL_HTML=PATH           also write the bulletin as a web page\n"
         "                              there (a host or DOS path)\n"
         "  VEXTREL_QUIET=1             no warnings of a run that goes on\n"
         "  TZ                          time zone of today's date\n"
         "\n"
         "Examples: a logoff script's line, then the lines of a crontab\n"
         "  cd /srv/bbs && VEXTREL_BOARD_NAME=\"The Quiet Lantern\" vextrel"
         " >vextrel.out\n"
         "  VEXTREL_BOARD_NAME=The Quiet Lantern\n"
         "  */10 * * * * cd /srv/bbs && vextrel >vextrel.out || cat "
         "vextrel.out\n"
         "\n";
}

std::string_view hostManual() { return "The manual: man vextrel\n"; }

}  // namespace vextrel
