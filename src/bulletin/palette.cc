/*
 * Sets foreground colours only; grey also turns bold on, and no sequence here turns it off.
 */
#include "bulletin/palette.h"

namespace vextrel {

Palette colourPalette() {
  return Palette{
      .grey = "\x1B[1;30m",
      .blue = "\x1B[34m",
      .green = "\x1B[32m",
      .cyan = "\x1B[36m",
      .white = "\x1B[37m",
      .red = "\x1B[31m",
      .yellow = "\x1B[33m",
  };
}

}  // namespace vextrel
