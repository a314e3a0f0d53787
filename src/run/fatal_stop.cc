/*
 * Ends a failed run on the console; a console that is not interactive gets no prompt, so
 * unattended runs return at once.
 */
#include "run/fatal_stop.h"

namespace vextrel {

void fatalStop(Console& console, const Failure& failure,
               std::string_view detail) {
  console.lineEnd();
  console.write(reportLine(failure));
  console.lineEnd();
  console.writeErrorLine(detail);
  if (console.interactive()) {
    console.lineEnd();
    console.write("Hit any key to return to system");
    console.waitForKey();
    console.lineEnd();
  }
}

}  // namespace vextrel
