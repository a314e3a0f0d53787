// The line on standard error that follows a failed run's report line: what
// the run was doing, the file as the settings wrote it and as found on the
// host, the host's own words and, where one fits, what to do. The report
// line itself stays as it is; this line is for the person who mends it.
#ifndef VEXTREL_RUN_FAILURE_DETAIL_H_
#define VEXTREL_RUN_FAILURE_DETAIL_H_

#include <string>
#include <string_view>

#include "base/failure.h"
#include "run/run_progress.h"

namespace vextrel {

// The detail line of `failure` in a run that got as far as `progress`, in
// UTF-8 and without a line end. `currentDirectory` is where VEXTRL.CFG was
// looked for.
std::string detailLine(const Failure& failure, const RunProgress& progress,
                       std::string_view currentDirectory);

// `text`, code page 437, as a person reads it in a UTF-8 line, in quotes.
std::string quotedText(std::string_view text);

}  // namespace vextrel

#endif  // VEXTREL_RUN_FAILURE_DETAIL_H_
