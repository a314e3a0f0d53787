#include "bulletin/web_page.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <utility>

#include "bulletin/layout.h"
#include "text/code_page_437.h"

namespace vextrel {
namespace {

// The VGA palette: the class of each of its 16 colours in the page's style
// sheet, and the colour. 0 to 7 are the normal colours, 8 to 15 the bright
// ones that bold selects.
struct VgaColour {
  std::string_view className;
  std::string_view rgb;
};
constexpr std::array<VgaColour, 16> kVgaColours = {{
    {"black", "#000000"},
    {"blue", "#0000aa"},
    {"green", "#00aa00"},
    {"cyan", "#00aaaa"},
    {"red", "#aa0000"},
    {"magenta", "#aa00aa"},
    {"brown", "#aa5500"},
    {"grey", "#aaaaaa"},
    {"dark-grey", "#555555"},
    {"light-blue", "#5555ff"},
    {"light-green", "#55ff55"},
    {"light-cyan", "#55ffff"},
    {"light-red", "#ff5555"},
    {"light-magenta", "#ff55ff"},
    {"yellow", "#ffff55"},
    {"white", "#ffffff"},
}};

// The VGA colour of each SGR colour 30 to 37 (black, red, green, yellow,
// blue, magenta, cyan, white): the PC orders them otherwise.
constexpr std::array<int, 8> kVgaOfSgr = {0, 4, 2, 6, 1, 5, 3, 7};

// The text's colour where no sequence has chosen one: grey, the pre's own.
constexpr int kDefaultVgaColour = 7;

constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, "
    "initial-scale=1\">\n";

// The page around the <pre>: black, and the bulletin's 80 columns shrunk to
// fit a phone's width, else scrolled.
constexpr std::string_view kPageStyle =
    "body{margin:0;padding:1em;background:#000000;color:#aaaaaa}\n"
    "pre{margin:0;overflow-x:auto;font-family:monospace;"
    "font-size:min(16px,1.9vw);line-height:1.25}\n";

constexpr std::string_view kTail = "</pre>\n</body>\n</html>\n";

// What the page holds for each byte of a text: the character the PC shows,
// in UTF-8, or the markup that stands for it where HTML gives the character
// a meaning. Made once from the code page's table.
class ShownBytes {
 public:
  ShownBytes() {
    for (int byte = 0; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      shown_[byte] = utf8FromCodePage437(std::string_view(&c, 1));
      asItStands_[byte] = byte >= 0x20 && byte < 0x7F;
    }
    for (const auto& [byte, markup] :
         {std::pair<char, std::string_view>{'&', "&amp;"},
          {'<', "&lt;"},
          {'>', "&gt;"},
          {'"', "&quot;"},
          {'\'', "&#39;"},
          // Shown blank, and no character a page may hold.
          {'\0', " "}}) {
      shown_[static_cast<unsigned char>(byte)] = markup;
      asItStands_[static_cast<unsigned char>(byte)] = false;
    }
  }

  // True for a byte that the page holds as it is.
  bool asItStands(char byte) const {
    return asItStands_[static_cast<unsigned char>(byte)];
  }

  // What the page holds for `byte`.
  std::string_view of(char byte) const {
    return shown_[static_cast<unsigned char>(byte)];
  }

 private:
  std::array<std::string, 256> shown_;
  std::array<bool, 256> asItStands_{};
};

// Writes `text`, code page 437 bytes, as UTF-8 with the characters that
// HTML gives a meaning escaped; a run of plain ASCII goes in one piece.
void writeCharacters(LineWriter& out, std::string_view text) {
  static const ShownBytes shown;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (shown.asItStands(text[i])) continue;
    out.writeText(text.substr(start, i - start));
    out.writeText(shown.of(text[i]));
    start = i + 1;
  }
  out.writeText(text.substr(start));
}

void writeTitle(LineWriter& out, std::string_view boardName,
                const LogDate& date) {
  out.writeText("<title>");
  writeCharacters(out, boardName);
  out.writeText(": who called today");
  // A log with no logon line dates the bulletin with no date at all.
  if (!date.monthName.empty() || !date.dayDigits.empty()) {
    out.writeText(", ");
    writeCharacters(out, titleDate(date));
  }
  out.writeText("</title>\n");
}

void writeStyleSheet(LineWriter& out) {
  out.writeText("<style>\n");
  out.writeText(kPageStyle);
  for (const VgaColour& colour : kVgaColours) {
    out.writeText(".");
    out.writeText(colour.className);
    out.writeText("{color:");
    out.writeText(colour.rgb);
    out.writeText("}\n");
  }
  out.writeText("</style>\n");
}

}  // namespace

WebPage::WebPage(LineWriter& out, std::string_view boardName,
                 const LogDate& date)
    : out_(out) {
  out_.writeText(kHead);
  writeTitle(out_, boardName, date);
  writeStyleSheet(out_);
  // The first line follows <pre> directly: a line end there would be
  // dropped by the browser, not shown.
  out_.writeText("</head>\n<body>\n<pre>");
}

void WebPage::writeText(std::string_view text) {
  // Blanks look alike in every colour on black: they go in the span that is
  // open, and open none.
  if (text.find_first_not_of(' ') == std::string_view::npos) {
    writeCharacters(out_, text);
    return;
  }
  const int colour = kVgaOfSgr[foreground_] + (bold_ ? 8 : 0);
  if (colour != spanColour_) {
    closeSpan();
    if (colour != kDefaultVgaColour) {
      out_.writeText("<span class=\"");
      out_.writeText(kVgaColours[colour].className);
      out_.writeText("\">");
      spanColour_ = colour;
    }
  }
  writeCharacters(out_, text);
}

void WebPage::writeColour(std::string_view sequence) {
  // ESC "[" parameters "m"; the palette writes no other sequence.
  if (sequence.size() < 3 || sequence.substr(0, 2) != "\x1B[" ||
      sequence.back() != 'm') {
    return;
  }
  std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  for (;;) {
    const std::size_t end = parameters.find(';');
    const std::string_view parameter = parameters.substr(0, end);
    int value = 0;  // an empty parameter is 0
    std::from_chars(parameter.data(), parameter.data() + parameter.size(),
                    value);
    takeParameter(value);
    if (end == std::string_view::npos) break;
    parameters.remove_prefix(end + 1);
  }
}

void WebPage::takeParameter(int value) {
  if (value == 0) {
    foreground_ = 7;
    bold_ = false;
  } else if (value == 1) {
    bold_ = true;
  } else if (value == 22) {
    bold_ = false;
  } else if (value >= 30 && value <= 37) {
    foreground_ = value - 30;
  } else if (value == 39) {
    foreground_ = 7;
  }
}

void WebPage::writeLine(std::string_view text) {
  writeText(text);
  // Each line's spans are its own, so that a line can be read alone.
  closeSpan();
  out_.writeText("\n");
}

void WebPage::flush() { out_.flush(); }

void WebPage::finish() {
  closeSpan();
  out_.writeText(kTail);
}

void WebPage::closeSpan() {
  if (spanColour_ < 0) return;
  out_.writeText("</span>");
  spanColour_ = -1;
}

}  // namespace vextrel
