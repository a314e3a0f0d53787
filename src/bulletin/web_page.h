// The board's web page: the colour bulletin as a caller's PC shows it, for a
// browser. One self-contained HTML5 file in UTF-8 whose one <pre> holds the
// bulletin's lines, each code page 437 byte as its Unicode character (the
// PC's glyphs for the bytes below 32 and 127 too), coloured as the palette's
// SGR sequences say in the VGA palette's colours on black, bold as the bright
// colours. Its text, line for line, is the plain bulletin's. Written as it
// streams in: the page keeps only the colour in force.
#ifndef VEXTREL_BULLETIN_WEB_PAGE_H_
#define VEXTREL_BULLETIN_WEB_PAGE_H_

#include <string_view>

#include "bulletin/bulletin_output.h"
#include "calls/log_date.h"
#include "text/line_writer.h"

namespace vextrel {

class WebPage : public BulletinOutput {
 public:
  // Writes the page's head to `out`, titled with `boardName` and the
  // bulletin's `date`, and opens its <pre>.
  WebPage(LineWriter& out, std::string_view boardName, const LogDate& date);

  // Appends the characters of `text`, escaped, in the colour in force.
  void writeText(std::string_view text) override;

  // Takes the colour and intensity that the SGR `sequence` selects; an empty
  // one changes nothing.
  void writeColour(std::string_view sequence) override;

  // Appends `text`, then a line end.
  void writeLine(std::string_view text) override;

  // Hands every byte written so far to the page's file.
  void flush() override;

  // Closes the <pre> and the page.
  void finish();

 private:
  // Takes one SGR parameter: 0 resets, 1 and 22 set and clear bold, 30 to
  // 37 choose the colour and 39 the default; the rest change nothing here.
  void takeParameter(int value);

  // Closes the coloured span that is open, if any.
  void closeSpan();

  LineWriter& out_;
  int foreground_ = 7;  // SGR colour 0 to 7; white (7) as a PC starts
  bool bold_ = false;
  int spanColour_ = -1;  // the VGA colour of the open span, -1 for none
};

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_WEB_PAGE_H_
