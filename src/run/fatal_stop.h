// The end of a failed run on the console.
#ifndef VEXTREL_RUN_FATAL_STOP_H_
#define VEXTREL_RUN_FATAL_STOP_H_

#include <string_view>

#include "base/failure.h"
#include "platform/console.h"

namespace vextrel {

// Writes the report line of `failure` on a line of its own, then `detail`
// on standard error and, when someone is watching the console, waits for a
// key so that the report can be read.
void fatalStop(Console& console, const Failure& failure,
               std::string_view detail);

}  // namespace vextrel

#endif  // VEXTREL_RUN_FATAL_STOP_H_
