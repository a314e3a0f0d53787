#include "logscan/keyword_marks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "logscan/caller_log_reader.h"
#include "support/log_keywords.h"
#include "support/mark_byte.h"
#include "support/memory_streams.h"

namespace vextrel {
namespace {

using testing::StringSource;
using namespace std::string_literals;

// callerLogMarkers with blocks of `width`.
MarkedLineReader::Markers markersOf(BlockWidth width) {
  return {[width](std::string_view bytes, const ByteMarks& lineEnds,
                  ReaderMarks& marks) {
            markLogonStopsWith(width, bytes, lineEnds, marks);
          },
          [width](std::string_view bytes, const ByteMarks& lineEnds,
                  ReaderMarks& marks) {
            markKeywordPlacesWith(width, bytes, lineEnds, marks);
          }};
}

// Reads `log` through a buffer of `bufferSize` bytes and checks that every
// line gets the class that classifyLine gives it, with the markers of each
// width.
void expectSameClasses(const std::string& log, std::size_t bufferSize) {
  for (const BlockWidth width : hostBlockWidths()) {
    StringSource source(log);
    MarkedLineReader reader(source, bufferSize,
                            MarkedLineReader::Reading::kInLine,
                            markersOf(width));
    while (!reader.endOfFile()) {
      const MarkedLineReader::Line read = reader.readLine();
      const std::string_view line = read.text;
      const LineClass expected = classifyLine(line);
      const LineClass found = classifyLogLine(read, reader);
      ASSERT_EQ(found.kind, expected.kind)
          << "[" << line << "] buffer " << bufferSize << " width "
          << static_cast<int>(width);
      ASSERT_EQ(found.keywordPosition, expected.keywordPosition)
          << "[" << line << "] buffer " << bufferSize << " width "
          << static_cast<int>(width);
    }
  }
}

// A line that holds a keyword as the scan gets it: its kind, and for a
// logon or logoff line its text and the place of its keyword too.
struct KeywordLine {
  LineKind kind;
  std::string text;
  long keywordPosition;

  friend bool operator==(const KeywordLine&, const KeywordLine&) = default;
};

std::ostream& operator<<(std::ostream& out, const KeywordLine& line) {
  return out << static_cast<int>(line.kind) << " [" << line.text << "] "
             << line.keywordPosition;
}

bool holdsFields(LineKind kind) {
  return kind == LineKind::kLogon || kind == LineKind::kLogoff;
}

// The KeywordLine of a line of `text` and `lineClass`, if it holds one.
void addKeywordLine(std::string_view text, const LineClass& lineClass,
                    std::vector<KeywordLine>& lines) {
  const LineKind kind = lineClass.kind;
  if (kind == LineKind::kIgnored || kind == LineKind::kSeparator) return;
  if (!holdsFields(kind)) {
    lines.push_back({kind, "", 0});
    return;
  }
  lines.push_back({kind, std::string(text), lineClass.keywordPosition});
}

// Reads `log` as the scan does once it reads every line, the lines that
// the marks tell apart in one go and the others one by one, and checks
// that it gets the lines with a keyword that readLine gives, in order,
// each of the kind that classifyLine gives it, and a logon or logoff line
// with its text, its keyword place and its bytes from the keyword too, as
// many as it holds.
void expectSamePlainLines(const std::string& log, std::size_t bufferSize) {
  StringSource lineByLine(log);
  MarkedLineReader expectedReader(lineByLine, bufferSize);
  std::vector<KeywordLine> expected;
  while (!expectedReader.endOfFile()) {
    const std::string_view text = expectedReader.readLine().text;
    addKeywordLine(text, classifyLine(text), expected);
  }
  StringSource source(log);
  CallerLogReader reader(source, bufferSize);
  std::vector<KeywordLine> found;
  while (!reader.endOfFile()) {
    if (reader.readPlainPlaces([&](const CallerLogReader::PlainPlaces& places) {
          for (std::size_t index = 0; places.isOfTheLines(places.value(index));
               ++index) {
            const std::uint32_t value = places.value(index);
            if (!holdsFields(kindOfValue(value))) {
              found.push_back({kindOfValue(value), "", 0});
              continue;
            }
            const CallerLogReader::PlainFieldLine plain = places.line(value);
            const LogLine line = plain.whole();
            EXPECT_EQ(plain.kind(), line.lineClass.kind);
            const std::string_view fromKeyword = plain.fromKeyword();
            EXPECT_EQ(fromKeyword, line.text.substr(static_cast<std::size_t>(
                                       line.lineClass.keywordPosition - 1)));
            for (std::size_t count = 0; count <= 64; ++count) {
              const char* bytes = plain.firstBytes(count);
              EXPECT_EQ(bytes != nullptr, fromKeyword.size() >= count)
                  << line.text << ", " << count << " bytes";
              if (bytes != nullptr) {
                EXPECT_EQ(bytes, fromKeyword.data());
              }
            }
            addKeywordLine(line.text, line.lineClass, found);
          }
        })) {
      continue;
    }
    const LogLine line = reader.readLine();
    addKeywordLine(line.text, line.lineClass, found);
  }
  ASSERT_EQ(found, expected) << "buffer " << bufferSize;
}

TEST(ClassifyLogLine, ClassifiesEachLineAsClassifyLineDoes) {
  const std::string log =
      "Moth logged on at 03-07-95 14:05\r\n"
      "Downloaded file: GAME.ZIP\r\n"
      "  Uploaded file: X\r\n"
      "Entered message #12\r\n"
      "NEW USER added\r\n"
      "Loss of carrier detected\r\n"
      "Incorrect password attempt\r\n"
      "Moth logged off at 03-07-95 14:35\r\n"
      "****************************************\r\n"
      "logged off, then logged on\r\n"
      "Incorrect password attempt, Downloaded file:\r\n"
      "Uploaded file: a, Downloaded file: b\r\n"
      "x logged off y logged off\r\n"
      "logged o\r\n"
      "lo\r\n"
      "l\r\n"
      // Keywords past the 64th byte of a line.
      + std::string(70, '.') + "Downloaded file: far\r\n" +
      std::string(60, '.') + "Uploaded file: across 64\r\n" +
      std::string(200, 'l') + "logged on\r\n" +
      // A keyword cut by the line end, and one after a data LF.
      "Entered messag\rNEW USER\nadded\r\n"
      "a\nlogged off\r\n"
      // Lines the reader copies: zero bytes, a CR that is data.
      "Down\0loaded file: Z\r\n"s
      "x\n\rlogged on\r\n"
      "Loss of carrier\0 detected\r\n"s;
  for (std::size_t bufferSize = 1; bufferSize <= log.size() + 1; ++bufferSize) {
    expectSameClasses(log, bufferSize);
    expectSamePlainLines(log, bufferSize);
  }
}

TEST(ClassifyLogLine, AgreesWithClassifyLineOnRandomLogs) {
  std::vector<std::string> pieces = {"logged on at 03-07-95 10:00",
                                     "logged on at 03-07-95",
                                     "logged on at 03-06-95",
                                     "logged o",
                                     "Lo",
                                     "lo",
                                     "Do",
                                     "Up",
                                     "En",
                                     "NE",
                                     "In",
                                     "L",
                                     "l",
                                     "x",
                                     " ",
                                     "*",
                                     std::string(40, '*'),
                                     "\r\n",
                                     "\r",
                                     "\n",
                                     "\0"s,
                                     "ogged on",
                                     "oaded file:"};
  for (const testing::LogKeyword& keyword : testing::kLogKeywords) {
    pieces.emplace_back(keyword.text);
  }
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> pieceOf(0, pieces.size() - 1);
  std::uniform_int_distribution<std::size_t> bufferOf(1, 300);
  for (int i = 0; i < 300; ++i) {
    std::string log;
    for (int n = 0; n < 200; ++n) log += pieces[pieceOf(random)];
    const std::size_t bufferSize = bufferOf(random);
    expectSameClasses(log, bufferSize);
    expectSameClasses(log, kLargeFileBufferSize);
    expectSamePlainLines(log, bufferSize);
    expectSamePlainLines(log, kLargeFileBufferSize);
  }
}

// For each line of `log`, read through one buffer marked with blocks of
// `width`: "S" when a stop stands in it, "." when none does, "c" when the
// line is a copy, not a view of the buffer.
std::string linesWithStops(const std::string& log, BlockWidth width) {
  StringSource source(log);
  MarkedLineReader reader(source, kLargeFileBufferSize,
                          MarkedLineReader::Reading::kInLine, markersOf(width));
  std::string stops;
  while (!reader.endOfFile()) {
    const MarkedLineReader::Line line = reader.readLine();
    if (line.offset == MarkedLineReader::kCopied) {
      stops += 'c';
      continue;
    }
    const std::size_t offset = line.offset;
    const std::size_t end = offset + line.text.size();
    stops += reader.nextStop(offset, end) < end ? 'S' : '.';
  }
  return stops;
}

TEST(MarkLogonStops, LeavesOutTheLogonLinesOfTheDateOfTheLogonLineBefore) {
  struct Case {
    std::string log;
    std::string stops;
  };
  const std::vector<Case> cases = {
      {"x\r\n"
       "A logged on at 03-07-95 10:00\r\n"
       "B logged on at 03-07-95 10:05\r\n"
       "Downloaded file: X\r\n"
       "C logged on at 03-08-95 11:00\r\n"
       // Its date is the one before; the date after its second keyword is
       // not that of its line.
       "D logged on at 03-08-95 12:00 logged on at 03-09-95\r\n"
       "E logged on at 03-09-95 13:00\r\n"
       // A zero byte or a line end in the date: read as the line stands.
       "F logged on at 03-09\0-95\r\n"s
       "G logged on at 03-09-95\r\n"
       "H logged on at 03-09-95 14:00\r\n"
       "I logged on at 03-09-9\r\n"
       "J logged on at 03-09-95\r\n",
       ".S..S.ScS.SS"},
      // A line end between the keyword and the date: the date after it is
      // that of the line before, but not the date of its own line.
      {"x\r\n"
       "A logged on at 03-07-95 10:00\r\n"
       "B logged on at 03-07-95 10:01\r\n"
       "C logged on a\r 03-07-95\r\n"
       "D logged on at 03-07-95 10:10\r\n",
       ".S.S.S"},
      // The first line of a buffer may have begun in the buffer before.
      {"A logged on at 03-07-95 10:00\r\n"
       "B logged on at 03-07-95 10:05\r\n"
       "C logged on at 03-07-95 10:05\r\n",
       "SS."},
  };
  for (const BlockWidth width : hostBlockWidths()) {
    for (const Case& c : cases) {
      EXPECT_EQ(linesWithStops(c.log, width), c.stops)
          << c.log << " width " << static_cast<int>(width);
    }
  }
}

// The stops that markLogonStopsWith marks in `bytes` with blocks of
// `width`, as a string of "S" and ".".
std::string stopsOf(const std::string& bytes, BlockWidth width) {
  ByteMarks lineEnds;
  testing::markByte(lineEnds, bytes, '\r');
  ReaderMarks marks;
  markLogonStopsWith(width, bytes, lineEnds, marks);
  std::string stops(bytes.size(), '.');
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (marks.stops.next(at, at + 1) == at) stops[at] = 'S';
  }
  return stops;
}

TEST(MarkLogonStops, MarksTheSameStopsWithBlocksOfEachWidth) {
  const std::vector<std::string> pieces = {"logged on at 03-07-95 10:00",
                                           "logged on at 03-08-95",
                                           "logged o",
                                           "Logged on",
                                           "logged onx",
                                           "ogged on",
                                           "\r\n",
                                           "\r",
                                           "\n",
                                           "\0"s,
                                           "x",
                                           " ",
                                           "-95"};
  std::mt19937 random(4477);
  std::uniform_int_distribution<std::size_t> pieceOf(0, pieces.size() - 1);
  std::uniform_int_distribution<std::size_t> sizeOf(0, 400);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (std::size_t n = sizeOf(random); n > 0; n = n > 10 ? n - 10 : 0) {
      bytes += pieces[pieceOf(random)];
    }
    const std::string narrow = stopsOf(bytes, BlockWidth::kNarrow);
    for (const BlockWidth width : hostBlockWidths()) {
      ASSERT_EQ(stopsOf(bytes, width), narrow)
          << "round " << round << " width " << static_cast<int>(width);
    }
  }
}

// The stops of `bytes` the plain way, as a string of "S" and ".": each
// logon keyword that is the first of its line (a CR since the one before,
// or the first of the bytes), unless the bytes from it through its date
// hold no CR and no zero byte and are followed by the date of the first
// keyword of the line before that had one and was itself read so; each
// other keyword of a line as its first one.
std::string plainStopsOf(const std::string& bytes) {
  const std::string keyword = "logged on";
  const std::size_t throughDate = 21;
  const auto readable = [&](std::size_t place) {
    return place + throughDate <= bytes.size() &&
           bytes.substr(place, throughDate).find_first_of("\r\0"s) ==
               std::string::npos;
  };
  std::string stops(bytes.size(), '.');
  std::size_t head = std::string::npos;
  std::size_t previous = 0;
  bool stop = true;
  for (std::size_t place = bytes.find(keyword); place != std::string::npos;
       place = bytes.find(keyword, place + 1)) {
    const bool firstOfLine =
        bytes.substr(previous, place - previous).find('\r') !=
        std::string::npos;
    previous = place;
    if (firstOfLine) {
      stop = !(head != std::string::npos && readable(head) && readable(place) &&
               bytes.substr(head + 13, 8) == bytes.substr(place + 13, 8));
      if (stop) head = place;
    }
    if (stop) stops[place] = 'S';
  }
  return stops;
}

TEST(MarkLogonStops, MarksTheStopsOfAPlainReading) {
  const std::vector<std::string> pieces = {"logged on at 03-07-95 10:00",
                                           "logged on at 03-08-95",
                                           "logged on AT 03-08-95",
                                           "logged on a\r 03-07-95",
                                           "logged on at 03-07\0-95"s,
                                           "logged off at 03-07-95",
                                           "logged o",
                                           "d on",
                                           "\r\n",
                                           "\r",
                                           "\0"s,
                                           "x",
                                           std::string(70, 'x')};
  std::mt19937 random(1208);
  std::uniform_int_distribution<std::size_t> pieceOf(0, pieces.size() - 1);
  std::uniform_int_distribution<std::size_t> sizeOf(0, 600);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (std::size_t n = sizeOf(random); n > 0; n = n > 10 ? n - 10 : 0) {
      bytes += pieces[pieceOf(random)];
    }
    for (const BlockWidth width : hostBlockWidths()) {
      ASSERT_EQ(stopsOf(bytes, width), plainStopsOf(bytes))
          << "round " << round << " width " << static_cast<int>(width);
    }
  }
}

// The kind of the keyword that starts at `place` of `bytes`, the slow way.
LineKind keywordKindAt(std::string_view bytes, std::size_t place) {
  for (const testing::LogKeyword& keyword : testing::kLogKeywords) {
    if (bytes.substr(place).starts_with(keyword.text)) return keyword.kind;
  }
  return LineKind::kIgnored;
}

// Checks that markKeywordPlacesWith marks, with blocks of each width, in
// each run of `bytes` up to a CR the place where the first keyword of the
// kind that comes first starts, and only those, with the kind of each
// place's keyword and the place itself in the order of the places, and
// after the last kNoMorePlaces.
void expectKeywordPlaces(std::string_view bytes, const std::string& what) {
  ByteMarks lineEnds;
  testing::markByte(lineEnds, bytes, '\r');
  // The place that tells each run, the slow way.
  std::vector<bool> tells(bytes.size(), false);
  std::size_t best = bytes.size();
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const LineKind kind = keywordKindAt(bytes, at);
    if (kind != LineKind::kIgnored &&
        (best == bytes.size() || kind < keywordKindAt(bytes, best))) {
      if (best != bytes.size()) tells[best] = false;
      tells[at] = true;
      best = at;
    }
    if (bytes[at] == '\r') best = bytes.size();
  }
  for (const BlockWidth width : hostBlockWidths()) {
    ReaderMarks marks;
    markKeywordPlacesWith(width, bytes, lineEnds, marks);
    std::size_t marked = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      const bool isMarked = marks.places.next(at, at + 1) == at;
      ASSERT_EQ(isMarked, tells[at])
          << what << " at " << at << " width " << static_cast<int>(width);
      if (!isMarked) continue;
      ASSERT_LT(marked, marks.values.size()) << what;
      const std::uint32_t value = marks.values[marked++];
      ASSERT_EQ(placeOfValue(value), at) << what;
      ASSERT_EQ(kindOfValue(value), keywordKindAt(bytes, at))
          << what << " at " << at << " width " << static_cast<int>(width);
    }
    ASSERT_LT(marked, marks.values.size()) << what;
    EXPECT_EQ(marks.values[marked], kNoMorePlaces) << what;
  }
}

// Each keyword, and texts that come close to one: cut short, with a byte
// changed, in other letter case.
std::vector<std::string> keywordsAndNearMisses() {
  std::vector<std::string> texts;
  for (const testing::LogKeyword& keyword : testing::kLogKeywords) {
    const std::string text(keyword.text);
    texts.push_back(text);
    for (const std::size_t cut : {1, 2, 3}) {
      texts.push_back(text.substr(0, cut));
    }
    texts.push_back(text.substr(0, text.size() - 1));
    for (const std::size_t at :
         {std::size_t{1}, std::size_t{2}, text.size() / 2, text.size() - 1}) {
      std::string changed = text;
      changed[at] = changed[at] == 'x' ? 'y' : 'x';
      texts.push_back(changed);
    }
    std::string otherCase = text;
    otherCase[0] = static_cast<char>(otherCase[0] ^ 0x20);
    texts.push_back(otherCase);
    std::string upper = text;
    for (char& byte : upper) byte = static_cast<char>(std::toupper(byte));
    texts.push_back(upper);
  }
  return texts;
}

TEST(MarkKeywordPlaces, MarksEachKeywordWhereverItStandsInTheBuffer) {
  for (const std::string& text : keywordsAndNearMisses()) {
    for (std::size_t offset = 0; offset < 100; ++offset) {
      const std::string bytes =
          std::string(offset, '.') + text + "\r\n" + std::string(100, '.');
      // Ends past the text, right after it, and in it.
      for (const std::size_t end :
           {bytes.size(), offset + text.size(), offset + text.size() - 1}) {
        expectKeywordPlaces(std::string_view(bytes).substr(0, end),
                            "[" + text + "] at " + std::to_string(offset));
      }
    }
  }
}

TEST(MarkKeywordPlaces, AgreesWithTheKeywordsOnRandomBytes) {
  std::vector<std::string> pieces = keywordsAndNearMisses();
  for (const std::string_view piece :
       {"lo", "Lo", "Do", "Up", "En", "NE", "In", "l", "L", "o", "x", " ",
        "\r\n", "\r", "\n"}) {
    pieces.emplace_back(piece);
  }
  pieces.emplace_back("\0"s);
  // Bytes that are keyword bytes but for their high bit.
  for (const std::string_view piece :
       {"\xECog", "\xC4ow", "l\xEFg", "lo\xE7", "Lo\xF3", "Do\xF7", "\xD5pl",
        "\xCE"
        "EW",
        "\xC9nc"}) {
    pieces.emplace_back(piece);
  }
  std::mt19937 random(3141);
  std::uniform_int_distribution<std::size_t> pieceOf(0, pieces.size() - 1);
  std::uniform_int_distribution<std::size_t> countOf(0, 120);
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    for (std::size_t n = countOf(random); n > 0; --n) {
      bytes += pieces[pieceOf(random)];
    }
    // The whole, and cut at a random place.
    const std::size_t cut =
        std::uniform_int_distribution<std::size_t>(0, bytes.size())(random);
    expectKeywordPlaces(bytes, "round " + std::to_string(round));
    expectKeywordPlaces(std::string_view(bytes).substr(0, cut),
                        "round " + std::to_string(round) + " cut");
  }
}

}  // namespace
}  // namespace vextrel
