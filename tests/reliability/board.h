// Boards for the reliability tests: a day of many calls with locations and
// the bulletins of an earlier run, kept as the bytes of every file so that
// a test can tell exactly what a run changed.
#ifndef VEXTREL_TESTS_RELIABILITY_BOARD_H_
#define VEXTREL_TESTS_RELIABILITY_BOARD_H_

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace vextrel::testing {

// The regular files of a directory by name, with their bytes.
using DirectoryContents = std::map<std::string, std::string>;

// The bulletin names of every board here.
inline constexpr char kPlainBulletin[] = "TODAY.BBS";
inline constexpr char kColourBulletin[] = "TODAY.ANS";

// The web page that every run of these tests writes beside the bulletins:
// VEXTREL_HTML names it for the whole test program, so that the page is held
// to each rule the bulletins are.
inline constexpr char kWebPage[] = "TODAY.HTM";

// The files a run renews together, in the order it puts them in place.
inline constexpr const char* kRenewedFiles[] = {kPlainBulletin, kColourBulletin,
                                                kWebPage};

// True when the clock stands in a year 19xx, so that a caller log can hold
// today's calls; the tests run under faketime for that.
bool clockInCentury19();

// A board in one directory: settings, a caller log of `calls` of today's
// calls, a user file giving every seventh caller a location, and the
// bulletins and web page of an earlier run.
DirectoryContents boardWithCalls(int calls);

// The regular files of `path`, hidden ones too.
DirectoryContents readDirectory(const std::string& path);

// Writes every file of `contents` into `path`; other files stay.
void writeDirectory(const std::string& path, const DirectoryContents& contents);

// The names that are missing, extra or different in `actual`, for messages.
std::string differences(const DirectoryContents& actual,
                        const DirectoryContents& expected);

// What runs of a board without faults give: the directory afterwards, with
// the new bulletins, and how long the longest run took.
struct FaultlessRuns {
  DirectoryContents fresh;
  std::chrono::steady_clock::duration longest{};
};

// Runs `command` three times on `board`, written anew into `directory` each
// time; a run that fails fails the test.
FaultlessRuns faultlessRuns(const std::vector<std::string>& command,
                            const DirectoryContents& board,
                            const std::string& directory);

// The hidden files that runs replacing the bulletins and the page create
// beside them.
std::vector<std::string> temporaryBulletins(const std::string& path);

// Removes what temporaryBulletins() finds.
void removeTemporaryBulletins(const std::string& path);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_RELIABILITY_BOARD_H_
