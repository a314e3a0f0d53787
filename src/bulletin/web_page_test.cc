#include "bulletin/web_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/memory_streams.h"
#include "text/line_writer.h"

namespace vextrel {
namespace {

// What a step writes to a page: a colour when `colour` is set, else a text.
struct Piece {
  bool colour;
  std::string_view bytes;
};

Piece colour(std::string_view sequence) { return {true, sequence}; }
Piece text(std::string_view bytes) { return {false, bytes}; }

// The page written for `boardName` and `date` with `pieces` on one line.
std::string pageOf(const std::vector<Piece>& pieces,
                   std::string_view boardName = "Board",
                   const LogDate& date = {"03", "Mar", "15", "95"}) {
  testing::StringSink sink;
  LineWriter out(sink);
  WebPage page(out, boardName, date);
  for (const Piece& piece : pieces) {
    if (piece.colour) {
      page.writeColour(piece.bytes);
    } else {
      page.writeText(piece.bytes);
    }
  }
  page.writeLine("");
  page.finish();
  out.flush();
  return sink.bytes();
}

// The content of the page's <pre>.
std::string preOf(const std::string& page) {
  const std::size_t start = page.find("<pre>") + 5;
  return page.substr(start, page.find("</pre>") - start);
}

TEST(WebPageTest, ShowsEachByteAsThePcShowsItEscapedForHtml) {
  const struct {
    std::string_view bytes;
    std::string shown;
  } cases[] = {
      {"Quill & <Harrow> \"Q\" 'H'",
       "Quill &amp; &lt;Harrow&gt; &quot;Q&quot; &#39;H&#39;"},
      {"\x01\x02\x0A\x0D\x7F", "\u263A\u263B\u25D9\u266A\u2302"},
      {"\xC4\xDA\xBF\x84\xFF", "\u2500\u250C\u2510\u00E4\u00A0"},
      // A caller's ESC is a character, never a colour.
      {"\x1B[31mRed", "\u2190[31mRed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(preOf(pageOf({text(c.bytes)})), c.shown + "\n");
  }
}

TEST(WebPageTest, ColoursAreTheVgaPalettesWithBoldBright) {
  const struct {
    std::vector<Piece> pieces;
    std::string shown;
  } cases[] = {
      {{colour(""), text("x")}, "x"},
      {{colour("\x1B[36m"), text("x")}, "<span class=\"cyan\">x</span>"},
      {{colour("\x1B[33m"), text("x")}, "<span class=\"brown\">x</span>"},
      {{colour("\x1B[1;33m"), text("x")}, "<span class=\"yellow\">x</span>"},
      {{colour("\x1B[1;30m"), text("x")}, "<span class=\"dark-grey\">x</span>"},
      // Bold holds until it is reset, as no palette sequence resets it.
      {{colour("\x1B[1;30m"), colour("\x1B[37m"), text("x")},
       "<span class=\"white\">x</span>"},
      {{colour("\x1B[1;34m"), colour("\x1B[22m"), text("x")},
       "<span class=\"blue\">x</span>"},
      {{colour("\x1B[1;31m"), colour("\x1B[0m"), text("x")}, "x"},
      {{colour("\x1B[1;31m"), colour("\x1B[m"), text("x")}, "x"},
      {{colour("\x1B[35;45;4m"), text("x")},
       "<span class=\"magenta\">x</span>"},
      // One span for a colour that goes on; blanks open none.
      {{colour("\x1B[32m"), text("a"), colour("\x1B[32m"), text("b")},
       "<span class=\"green\">ab</span>"},
      {{colour("\x1B[32m"), text("  "), colour("\x1B[31m"), text("D")},
       "  <span class=\"red\">D</span>"},
      {{colour("\x1B[32m"), text("a"), colour("\x1B[37m"), text("b")},
       "<span class=\"green\">a</span>b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(preOf(pageOf(c.pieces)), c.shown + "\n");
  }
}

TEST(WebPageTest, EachLineClosesItsSpans) {
  testing::StringSink sink;
  LineWriter out(sink);
  WebPage page(out, "Board", LogDate{});
  page.writeColour("\x1B[36m");
  page.writeLine("one");
  page.writeLine("two");
  page.finish();
  out.flush();
  EXPECT_EQ(
      preOf(sink.bytes()),
      "<span class=\"cyan\">one</span>\n<span class=\"cyan\">two</span>\n");
}

TEST(WebPageTest, IsOneSelfContainedHtml5PageTitledWithBoardAndDate) {
  const std::string page = pageOf({text("first")}, "Caf\x82 <Noir>");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n", 0), 0u);
  for (const std::string_view part :
       {"<meta charset=\"utf-8\">",
        "<meta name=\"viewport\" content=\"width=device-width, "
        "initial-scale=1\">",
        "<title>Caf\u00E9 &lt;Noir&gt;: who called today, Mar 15,1995</title>",
        ".brown{color:#aa5500}", ".yellow{color:#ffff55}",
        ".dark-grey{color:#555555}", "background:#000000",
        // The first line follows <pre> at once: a line end there would be
        // dropped by the browser.
        "<pre>first\n</pre>\n</body>\n</html>\n"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  for (const std::string_view outside : {"<script", "<link", "<img", "url("}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  EXPECT_NE(pageOf({}, "Board", LogDate{})
                .find("<title>Board: who called today</title>"),
            std::string::npos);
}

}  // namespace
}  // namespace vextrel
