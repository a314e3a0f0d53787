// What the runs of a board clear away: every run that has read its settings,
// whether it succeeds or fails, removes the temporaries that killed runs
// left beside the bulletins, whatever their mode, and nothing else: no file
// of the operator's, however close its name comes to a temporary's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/temporary_names.h"
#include "reliability/board.h"
#include "reliability/figures.h"
#include "reliability/other_user.h"
#include "reliability/process.h"
#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

constexpr int kCalls = 60;

// A kind of run, by what it finds on its board.
struct RunKind {
  const char* name;
  std::function<void(const std::string&)> change;  // made to the board
  int exitStatus;
};

const RunKind kRunKinds[] = {
    {"a run that succeeds", [](const std::string&) {}, 0},
    {"a run whose caller log is missing",
     [](const std::string& board) {
       std::filesystem::remove(board + "/CALLERS.LOG");
     },
     1},
    {"a run whose user file's directory is missing",
     [](const std::string& board) {
       writeFile(board + "/VEXTRL.CFG", settingsFile("NODIR/", "", "TODAY"));
     },
     1},
};

// Files a person may keep beside the bulletins, some with names close to a
// temporary's, and others of the temporaries' form that no run made. Each
// is made in `board` and its name given.
std::vector<std::string> plantLookAlikes(const std::string& board,
                                         bool otherOwners) {
  std::vector<std::string> names = {".TODAY.BBS.backup", ".TODAY.ANS.261225",
                                    ".TODAY.BBS.x7Kq2Z", "TODAY.BBS.old"};
  std::string checkChanged = temporaryNameFor("TODAY.BBS");
  char& check = checkChanged[checkChanged.size() - 2];
  check = check == 'A' ? 'B' : 'A';
  const std::string made = temporaryNameFor("TODAY.ANS");
  names.push_back(checkChanged);
  names.push_back(made.substr(0, 13) + made.substr(14));
  names.push_back(made.substr(0, 13) + "Q" + made.substr(13));
  for (const std::string& name : names) {
    writeFile(board + "/" + name, "the operator's " + name);
  }
  const std::string directory = temporaryNameFor("TODAY.BBS");
  std::filesystem::create_directory(board + "/" + directory);
  names.push_back(directory);
  writeFile(board + "/SHOWN.TXT", "shown");
  names.push_back("SHOWN.TXT");
  const std::string link = temporaryNameFor("TODAY.ANS");
  std::filesystem::create_symlink(board + "/SHOWN.TXT", board + "/" + link);
  names.push_back(link);
  const std::string secondName = temporaryNameFor("TODAY.BBS");
  std::filesystem::create_hard_link(board + "/SHOWN.TXT",
                                    board + "/" + secondName);
  names.push_back(secondName);
  if (otherOwners) {
    const std::string owned = temporaryNameFor("TODAY.BBS");
    writeFile(board + "/" + owned, "another user's");
    if (chown((board + "/" + owned).c_str(), kOtherUser, kNobodysGroup) == 0) {
      names.push_back(owned);
    }
  }
  return names;
}

// Temporaries as killed runs leave them, one of each bulletin in each mode,
// owned by `owner`.
std::vector<std::string> plantDeadTemporaries(const std::string& board,
                                              uid_t owner) {
  std::vector<std::string> names;
  for (const char* bulletin : {kPlainBulletin, kColourBulletin}) {
    for (const mode_t mode : {0644, 0222, 0}) {
      const std::string name = temporaryNameFor(bulletin);
      const std::string path = board + "/" + name;
      writeFile(path, "part of a bulletin");
      if (chown(path.c_str(), owner, static_cast<gid_t>(-1)) != 0 ||
          chmod(path.c_str(), mode) != 0) {
        ADD_FAILURE() << "cannot plant " << path;
      }
      names.push_back(name);
    }
  }
  return names;
}

// The names in `path`.
std::set<std::string> namesIn(const std::string& path) {
  const std::vector<std::string> names = listDirectory(path);
  return {names.begin(), names.end()};
}

TEST(SweepTest, EveryRunRemovesWhatKilledRunsLeftAndNothingElse) {
  ASSERT_TRUE(clockInCentury19())
      << "run under faketime (ctest does), so the log has today's calls";
  // Runs as this user and, where it can, as an ordinary one, whom the modes
  // of the temporaries bind.
  std::vector<uid_t> users = {geteuid()};
  if (whyNotAsAnotherUser().empty()) users.push_back(kNobody);
  TempDir programDir;
  chmod(programDir.path().c_str(), 0755);
  const std::string program = programDir.file("vextrel");
  std::filesystem::copy_file(VEXTREL_BINARY, program);

  long runs = 0;
  long dead = 0;
  long deadLeft = 0;
  long lookAlikes = 0;
  long lookAlikesRemoved = 0;
  for (const uid_t user : users) {
    for (const RunKind& kind : kRunKinds) {
      SCOPED_TRACE(std::string(kind.name) + " as user " + std::to_string(user));
      TempDir board;
      writeDirectory(board.path(), boardWithCalls(kCalls));
      kind.change(board.path());
      if (user != geteuid()) {
        chmod(board.path().c_str(), 0777);
        for (const std::string& name : listDirectory(board.path())) {
          chmod(board.file(name).c_str(), 0666);
        }
      }
      const std::vector<std::string> planted =
          plantLookAlikes(board.path(), geteuid() == 0);
      const std::vector<std::string> killed =
          plantDeadTemporaries(board.path(), user);

      std::vector<std::string> command = programCommand(program);
      if (user != geteuid()) command = asUserCommand(user, command);
      const ProcessEnd end =
          waitForProcess(startProcess(command, board.path()));
      ++runs;
      EXPECT_EQ(end.exitStatus, kind.exitStatus);

      const std::set<std::string> after = namesIn(board.path());
      for (const std::string& name : killed) {
        ++dead;
        EXPECT_FALSE(after.contains(name)) << name << " left";
        deadLeft += after.contains(name);
      }
      for (const std::string& name : planted) {
        ++lookAlikes;
        EXPECT_TRUE(after.contains(name)) << name << " removed";
        lookAlikesRemoved += !after.contains(name);
      }
    }
  }
  printFigures("sweep", {{"runs", runs},
                         {"dead-temp", dead},
                         {"dead-temp-left", deadLeft},
                         {"look-alikes", lookAlikes},
                         {"look-alikes-removed", lookAlikesRemoved}});
}

}  // namespace
}  // namespace vextrel::testing
