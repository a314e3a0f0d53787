// The ANSI colour sequences of the colour bulletin.
#ifndef VEXTREL_BULLETIN_PALETTE_H_
#define VEXTREL_BULLETIN_PALETTE_H_

#include "text/text.h"

namespace vextrel {

// Each member is an SGR sequence (ESC "[" ... "m"), or empty for the plain
// bulletin, which is the same layout with no colours.
struct Palette {
  Text grey;    // the credit line
  Text blue;    // the rules
  Text green;   // the activity line
  Text cyan;    // the board name; each row from the caller name on
  Text white;   // header, title text, flags, totals' numbers, footer
  Text red;     // the drop flag
  Text yellow;  // box line, column header, totals' labels
};

// The colours of the colour bulletin.
Palette colourPalette();

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_PALETTE_H_
