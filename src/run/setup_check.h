// `vextrel --check`: reads VEXTRL.CFG and explains the setup, writing and
// creating nothing: each of the nine lines as read and what it will mean,
// each file's path as written and as found on the host, what a run would
// read and write, and the mistakes that would give a wrong bulletin.
#ifndef VEXTREL_RUN_SETUP_CHECK_H_
#define VEXTREL_RUN_SETUP_CHECK_H_

#include <string_view>

namespace vextrel {

// Explains the setup on standard output for board name `boardName`. Gives
// 0 when a run would succeed; 1 when it would fail, after the report line
// and its detail line, as the run would give them.
int checkSetup(std::string_view boardName);

}  // namespace vextrel

#endif  // VEXTREL_RUN_SETUP_CHECK_H_
