// The everyday mistakes of a setup that give a wrong bulletin without
// failing: said on standard error, once per run, while the run goes on
// exactly as written. VEXTREL_QUIET=1 silences them for a board that means
// what it wrote.
#ifndef VEXTREL_RUN_SETUP_WARNINGS_H_
#define VEXTREL_RUN_SETUP_WARNINGS_H_

#include <string>
#include <string_view>
#include <vector>

#include "run/settings.h"

namespace vextrel {

// The environment variable that silences the warnings.
inline constexpr std::string_view kQuietVariable = "VEXTREL_QUIET";

// What opens each warning on standard error.
inline constexpr std::string_view kWarningPrefix = "vextrel: warning: ";

// True unless VEXTREL_QUIET is set to something other than "0".
bool warningsWanted();

// The warnings of `settings`, each a line in UTF-8 without its prefix: a
// directory on line 3 or 4 that does not end in a separator or has blanks at
// either end, a bulletin base on line 5 that is empty, ends in a separator or
// already has an extension.
std::vector<std::string> settingsWarnings(const Settings& settings);

// The warning for caller log `logPath` (code page 437) when it holds LF
// bytes but no CR, and so reads as one single line; "" otherwise.
std::string callerLogWarning(std::string_view logPath, bool carriageReturnSeen,
                             bool lineFeedSeen);

}  // namespace vextrel

#endif  // VEXTREL_RUN_SETUP_WARNINGS_H_
