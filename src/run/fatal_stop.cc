#include "run/fatal_stop.h"

namespace vextrel {

void fatalStop(Console& console, const Failure& failure) {
  console.lineEnd();
  console.write(reportLine(failure));
  console.lineEnd();
  if (console.interactive()) {
    console.lineEnd();
    console.write("Hit any key to return to system");
    console.waitForKey();
    console.lineEnd();
  }
}

}  // namespace vextrel
