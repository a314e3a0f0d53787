// The whole run, one step after the other.
#ifndef VEXTREL_RUN_RUN_SEQUENCE_H_
#define VEXTREL_RUN_RUN_SEQUENCE_H_

#include <string_view>

#include "platform/console.h"
#include "run/run_progress.h"

namespace vextrel {

// Shows the banner, reads the settings, scans the caller log, looks up the
// callers' locations and writes both bulletins for `progress.boardName`, and
// the web page where VEXTREL_HTML names one, keeping `progress` up to date
// as it goes. The mistakes of the setup that give a wrong bulletin are
// warned of on standard error. A failing step throws its Failure and no
// later step runs.
void runSequence(Console& console, RunProgress& progress);

// The sequence for `boardName`, for callers that need no progress.
void runSequence(Console& console, std::string_view boardName);

// The program: runs the sequence and, on failure, reports it, with the
// detail line on standard error. Puts back the terminal's colours at the
// end. Returns the exit status, 0 after a successful run and 1 after a
// failure.
int runProgram(std::string_view boardName);

}  // namespace vextrel

#endif  // VEXTREL_RUN_RUN_SEQUENCE_H_
