// How far a run has got: the step it is in and what it has read so far, so
// that a failure can say what the run was doing and with which file.
#ifndef VEXTREL_RUN_RUN_PROGRESS_H_
#define VEXTREL_RUN_RUN_PROGRESS_H_

#include <string>

#include "run/settings.h"

namespace vextrel {

// The steps of a run, in their order.
enum class RunStep {
  kBanner,
  kSettings,        // reading VEXTRL.CFG
  kUserFileCount,   // measuring the user file, created when missing
  kCallTable,       // making the call table from line 8
  kCallerLog,       // scanning the caller log
  kLocations,       // reading the user file's records
  kDayTotals,       // the day's totals, and how many calls line 9 lists
  kPlainBulletin,   // writing BASE.BBS
  kColourBulletin,  // writing BASE.ANS
  kWebPage,         // writing the web page VEXTREL_HTML names
  kPutInPlace,      // putting the files written in place together
};

// The run's progress, owned by the run and filled as it goes.
struct RunProgress {
  RunStep step = RunStep::kBanner;
  SettingsReading settingsReading;  // how far VEXTRL.CFG was read
  Settings settings;                // once read
  std::string boardName;            // the title's name, code page 437
  std::string webPagePath;          // the web page's, once it is begun
};

}  // namespace vextrel

#endif  // VEXTREL_RUN_RUN_PROGRESS_H_
