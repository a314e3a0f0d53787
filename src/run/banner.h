// The banner a run shows on the console before anything else.
#ifndef VEXTREL_RUN_BANNER_H_
#define VEXTREL_RUN_BANNER_H_

#include "platform/console.h"

namespace vextrel {

// Clears the console and writes the program's name, date and credit line.
void showBanner(Console& console);

}  // namespace vextrel

#endif  // VEXTREL_RUN_BANNER_H_
