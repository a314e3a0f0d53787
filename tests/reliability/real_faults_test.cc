// Real faults of the host, not injected ones: a file system that fills up,
// a file-size limit, read-only files and mounts, a directory where the user
// file should be, files and directories that an unprivileged user may not
// use, nodes that run as different users, and links planted in a bulletin
// directory that others may write. The board keeps its bulletins in OUT and its
// caller log in LOGS, so that each can be given a fault of its own.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "reliability/board.h"
#include "reliability/figures.h"
#include "reliability/other_user.h"
#include "reliability/process.h"
#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

// A board laid out over three directories: the board itself with settings
// and user file, LOGS with the caller log, OUT with the bulletins and the web
// page, which RealFaultsTest names there by a DOS path.
class LaidOutBoard {
 public:
  explicit LaidOutBoard(int calls) {
    DirectoryContents files = boardWithCalls(calls);
    std::filesystem::create_directory(logs());
    std::filesystem::create_directory(out());
    writeFile(log(), files.at("CALLERS.LOG"));
    writeFile(dir_.file("USERS.DAT"), files.at("USERS.DAT"));
    writeFile(dir_.file("VEXTRL.CFG"),
              settingsFile("", "LOGS\\", "OUT\\TODAY", "16000", "0"));
    for (const char* name : kRenewedFiles) bulletins_[name] = files.at(name);
    writeDirectory(out(), bulletins_);
  }

  std::string path() const { return dir_.path(); }
  std::string logs() const { return dir_.file("LOGS"); }
  std::string log() const { return dir_.file("LOGS/CALLERS.LOG"); }
  std::string out() const { return dir_.file("OUT"); }
  std::string userFile() const { return dir_.file("USERS.DAT"); }
  std::string bulletin(const char* name) const { return out() + "/" + name; }
  // The bulletins and the page of the earlier run.
  const DirectoryContents& oldBulletins() const { return bulletins_; }

 private:
  TempDir dir_;
  DirectoryContents bulletins_;
};

// What a run left on the console and how it ended.
struct Finished {
  int exitStatus = -1;
  std::string output;
};

Finished runCommand(const std::vector<std::string>& command,
                    const std::string& directory) {
  TempDir console;
  const ProcessEnd end =
      waitForProcess(startProcess(command, directory, console.file("output")));
  return {end.exitStatus, readFile(console.file("output"))};
}

Finished runAsThisUser(const LaidOutBoard& board) {
  return runCommand(programCommand(VEXTREL_BINARY), board.path());
}

// The new bulletins of `calls` calls, from a run with nothing in the way.
DirectoryContents freshBulletins(int calls) {
  LaidOutBoard board(calls);
  EXPECT_EQ(runAsThisUser(board).exitStatus, 0);
  return readDirectory(board.out());
}

bool reports(const Finished& run, std::string_view message) {
  return run.exitStatus == 1 &&
         run.output.find("\n" + std::string(message) + " in module VEXTRL20") !=
             std::string::npos;
}

// A tmpfs mounted on a directory while the object lives.
class Tmpfs {
 public:
  Tmpfs(std::string target, const std::string& options)
      : target_(std::move(target)) {
    if (mount("tmpfs", target_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      error_ = std::strerror(errno);
    }
  }
  ~Tmpfs() {
    if (error_.empty()) umount2(target_.c_str(), MNT_DETACH);
  }
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;

  // Why the mount failed, or "" when it is in place.
  const std::string& error() const { return error_; }

  // Makes the file system read-only; gives the error, or "".
  std::string remountReadOnly() {
    if (mount(nullptr, target_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
              nullptr) != 0) {
      return std::strerror(errno);
    }
    return "";
  }

 private:
  std::string target_;
  std::string error_;
};

class RealFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(clockInCentury19())
        << "run under faketime (ctest does), so the log has today's calls";
    // The page beside the bulletins, on the file systems the tests put there.
    setenv("VEXTREL_HTML", "OUT\\TODAY.HTM", 1);
  }
};

// --- A file system that fills up -------------------------------------------

struct FullDiskCase {
  const char* name;
  const char* options;  // of the file system holding the bulletins
  std::string_view message;
};

// Each bulletin of this board is more than 1.5 MB.
constexpr int kLargeBoard = 20000;
constexpr int kSmallBoard = 60;

const FullDiskCase kFullDiskCases[] = {
    {"no room for the plain bulletin", "size=1m", msg::kDiskFull},
    {"room for the plain bulletin only", "size=2600k", msg::kDiskFull},
    // The root directory, the two bulletins and the page use up every inode.
    {"no room for another file", "size=10m,nr_inodes=4", msg::kTooManyFiles},
};

TEST_F(RealFaultsTest, FullFileSystemKeepsTheBulletins) {
  for (const FullDiskCase& test : kFullDiskCases) {
    SCOPED_TRACE(test.name);
    LaidOutBoard board(kLargeBoard);
    Tmpfs disk(board.out(), test.options);
    if (!disk.error().empty()) {
      GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.error()
                   << "): a full file system needs root or CAP_SYS_ADMIN";
    }
    writeDirectory(board.out(), board.oldBulletins());

    const Finished run = runAsThisUser(board);
    EXPECT_TRUE(reports(run, test.message)) << run.output;
    // Both bulletins are renewed, or neither.
    EXPECT_EQ(differences(readDirectory(board.out()), board.oldBulletins()),
              "");
  }
}

// A file-size limit (ulimit -f) below the size of the plain bulletin: the
// write fails, as on a full disk, instead of the limit ending the run.
TEST_F(RealFaultsTest, AFileSizeLimitIsADiskFull) {
  LaidOutBoard board(kLargeBoard);
  // 1000 blocks of 512 bytes (1024 for some shells): well below 1.5 MB.
  std::vector<std::string> command = {"/bin/sh", "-c",
                                      "ulimit -f 1000 && exec \"$@\"", "sh"};
  for (const std::string& word : programCommand(VEXTREL_BINARY)) {
    command.push_back(word);
  }
  const Finished run = runCommand(command, board.path());
  EXPECT_TRUE(reports(run, msg::kDiskFull)) << run.output;
  EXPECT_EQ(differences(readDirectory(board.out()), board.oldBulletins()), "");
}

// A disk mounted read-only is a write-protected disk, whether the bulletins
// are there to be replaced or are still to be created.
TEST_F(RealFaultsTest, BulletinsOnAReadOnlyFileSystemArePermissionDenied) {
  for (const bool bulletinsThere : {true, false}) {
    SCOPED_TRACE(bulletinsThere ? "replacing the bulletins"
                                : "creating the bulletins");
    LaidOutBoard board(kSmallBoard);
    Tmpfs disk(board.out(), "size=1m");
    if (!disk.error().empty()) {
      GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.error()
                   << "): a read-only file system needs root or CAP_SYS_ADMIN";
    }
    const DirectoryContents before =
        bulletinsThere ? board.oldBulletins() : DirectoryContents{};
    writeDirectory(board.out(), before);
    const std::string error = disk.remountReadOnly();
    ASSERT_EQ(error, "");

    const Finished run = runAsThisUser(board);
    EXPECT_TRUE(reports(run, msg::kPermissionDenied)) << run.output;
    EXPECT_EQ(differences(readDirectory(board.out()), before), "");
  }
}

// --- The user file ---------------------------------------------------------

// A read-only bind mount of `directory` on itself while the object lives.
class ReadOnlyBind {
 public:
  explicit ReadOnlyBind(std::string directory)
      : directory_(std::move(directory)) {
    if (mount(directory_.c_str(), directory_.c_str(), nullptr, MS_BIND,
              nullptr) != 0) {
      error_ = std::strerror(errno);
      return;
    }
    mounted_ = true;
    if (mount(nullptr, directory_.c_str(), nullptr,
              MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      error_ = std::strerror(errno);
    }
  }
  ~ReadOnlyBind() {
    if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
  }
  ReadOnlyBind(const ReadOnlyBind&) = delete;
  ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;

  const std::string& error() const { return error_; }

 private:
  std::string directory_;
  std::string error_;
  bool mounted_ = false;
};

TEST_F(RealFaultsTest, ReadOnlyUserFileIsReadAndLeftAsItWas) {
  LaidOutBoard board(kSmallBoard);
  const std::string users = readFile(board.userFile());
  chmod(board.userFile().c_str(), 0444);
  const Finished run = runAsThisUser(board);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_NE(readFile(board.bulletin(kPlainBulletin)).find("Town 56"),
            std::string::npos);
  EXPECT_EQ(readFile(board.userFile()), users);
}

TEST_F(RealFaultsTest, UserFileOnAReadOnlyFileSystemIsRead) {
  LaidOutBoard board(kSmallBoard);
  std::filesystem::create_directory(board.path() + "/USERS");
  const std::string users = readFile(board.userFile());
  std::filesystem::rename(board.userFile(), board.path() + "/USERS/USERS.DAT");
  writeFile(board.path() + "/VEXTRL.CFG",
            settingsFile("USERS\\", "LOGS\\", "OUT\\TODAY", "16000", "0"));
  ReadOnlyBind readOnly(board.path() + "/USERS");
  if (!readOnly.error().empty()) {
    GTEST_SKIP() << "cannot make a read-only bind mount here ("
                 << readOnly.error() << "): needs root or CAP_SYS_ADMIN";
  }
  const Finished run = runAsThisUser(board);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_NE(readFile(board.bulletin(kPlainBulletin)).find("Town 56"),
            std::string::npos);
  EXPECT_EQ(readFile(board.path() + "/USERS/USERS.DAT"), users);
}

TEST_F(RealFaultsTest, UserFileThatIsADirectoryIsAnAccessError) {
  LaidOutBoard board(kSmallBoard);
  std::filesystem::remove(board.userFile());
  std::filesystem::create_directory(board.userFile());
  const Finished run = runAsThisUser(board);
  EXPECT_TRUE(reports(run, msg::kAccessError)) << run.output;
  EXPECT_EQ(differences(readDirectory(board.out()), board.oldBulletins()), "");
  EXPECT_TRUE(std::filesystem::is_directory(board.userFile()));
}

// --- An unprivileged user ----------------------------------------------------

// Opens `board` to everyone, so that any user may use all of it.
void openToEveryone(const LaidOutBoard& board) {
  for (const std::string& dir : {board.path(), board.logs(), board.out()}) {
    chmod(dir.c_str(), 0777);
  }
  chmod(board.userFile().c_str(), 0666);
  for (const char* name : kRenewedFiles) {
    chmod(board.bulletin(name).c_str(), 0666);
  }
}

// Runs the program as user `uid` of nobody's group, from a copy that any
// user may run wherever the build lives; as this user for `uid` 0.
Finished runAs(const LaidOutBoard& board, uid_t uid) {
  if (uid == 0) return runAsThisUser(board);
  TempDir programDir;
  chmod(programDir.path().c_str(), 0755);
  const std::string program = programDir.file("vextrel");
  std::filesystem::copy_file(VEXTREL_BINARY, program);
  return runCommand(asUserCommand(uid, programCommand(program)), board.path());
}

struct UnprivilegedCase {
  const char* name;
  std::function<void(const LaidOutBoard&)> refuse;  // the fault made
  std::string_view message;  // "" for a run that succeeds
};

const UnprivilegedCase kUnprivilegedCases[] = {
    {"a read-only user file is read",
     [](const LaidOutBoard& board) { chmod(board.userFile().c_str(), 0444); },
     ""},
    {"an unreadable caller log",
     [](const LaidOutBoard& board) { chmod(board.log().c_str(), 0); },
     msg::kAccessError},
    {"an unreadable directory of the caller log",
     [](const LaidOutBoard& board) { chmod(board.logs().c_str(), 0); },
     msg::kAccessError},
    {"an unreadable user file",
     [](const LaidOutBoard& board) { chmod(board.userFile().c_str(), 0); },
     msg::kAccessError},
    {"a bulletin directory without write permission",
     [](const LaidOutBoard& board) { chmod(board.out().c_str(), 0555); },
     msg::kAccessError},
    {"a read-only plain bulletin",
     [](const LaidOutBoard& board) {
       chmod(board.bulletin(kPlainBulletin).c_str(), 0444);
     },
     msg::kAccessError},
    {"a read-only colour bulletin",
     [](const LaidOutBoard& board) {
       chmod(board.bulletin(kColourBulletin).c_str(), 0444);
     },
     msg::kAccessError},
    {"a read-only web page",
     [](const LaidOutBoard& board) {
       chmod(board.bulletin(kWebPage).c_str(), 0444);
     },
     msg::kAccessError},
    // The file renewed is the one that has to be writable.
    {"a plain bulletin that links to a read-only file",
     [](const LaidOutBoard& board) {
       const std::string shown = board.path() + "/SHOWN.BBS";
       std::filesystem::rename(board.bulletin(kPlainBulletin), shown);
       chmod(shown.c_str(), 0444);
       std::filesystem::create_symlink(shown, board.bulletin(kPlainBulletin));
     },
     msg::kAccessError},
};

TEST_F(RealFaultsTest, FilesAnUnprivilegedUserMayNotUse) {
  const std::string reason = whyNotAsAnotherUser();
  if (!reason.empty()) GTEST_SKIP() << reason;
  const DirectoryContents fresh = freshBulletins(kSmallBoard);
  for (const UnprivilegedCase& test : kUnprivilegedCases) {
    SCOPED_TRACE(test.name);
    LaidOutBoard board(kSmallBoard);
    const std::string users = readFile(board.userFile());
    const std::string log = readFile(board.log());
    openToEveryone(board);
    test.refuse(board);

    const Finished run = runAs(board, kNobody);
    if (test.message.empty()) {
      EXPECT_EQ(run.exitStatus, 0) << run.output;
    } else {
      EXPECT_TRUE(reports(run, test.message)) << run.output;
    }
    DirectoryContents expected = board.oldBulletins();
    if (test.message.empty()) expected = fresh;
    EXPECT_EQ(differences(readDirectory(board.out()), expected), "");
    EXPECT_EQ(readFile(board.userFile()), users);
    EXPECT_EQ(readFile(board.log()), log);
  }
}

// The nodes of a board may run as different users; each must be able to
// replace the bulletins another wrote, as it could write them before.
TEST_F(RealFaultsTest, NodesRunningAsDifferentUsersReplaceEachOthersBulletins) {
  const std::string reason = whyNotAsAnotherUser();
  if (!reason.empty()) GTEST_SKIP() << reason;
  const DirectoryContents fresh = freshBulletins(kSmallBoard);
  LaidOutBoard board(kSmallBoard);
  openToEveryone(board);
  umask(022);
  for (const uid_t node : {kNobody, kOtherUser, uid_t{0}, kNobody}) {
    SCOPED_TRACE("run as user " + std::to_string(node));
    const Finished run = runAs(board, node);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(differences(readDirectory(board.out()), fresh), "");
    for (const char* name : kRenewedFiles) {
      struct stat status;
      ASSERT_EQ(stat(board.bulletin(name).c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 0777, 0666u) << name;
    }
  }
}

// --- Bulletin directories that others may write ------------------------------

// Runs `command` as user `uid` of nobody's group.
Finished runCommandAs(uid_t uid, const std::vector<std::string>& command,
                      const std::string& directory) {
  return runCommand(asUserCommand(uid, command), directory);
}

// In a sticky directory only a file's owner may replace it: another user's
// bulletin is refused as opening it for writing would be, though anyone may
// write it.
TEST_F(RealFaultsTest, AnotherUsersBulletinInAStickyDirectoryIsAnAccessError) {
  const std::string reason = whyNotAsAnotherUser();
  if (!reason.empty()) GTEST_SKIP() << reason;
  LaidOutBoard board(kSmallBoard);
  openToEveryone(board);
  chmod(board.out().c_str(), 01777);
  for (const char* name : {kPlainBulletin, kColourBulletin}) {
    ASSERT_EQ(chown(board.bulletin(name).c_str(), kOtherUser, kNobodysGroup),
              0);
  }
  const Finished run = runAs(board, kNobody);
  EXPECT_TRUE(reports(run, msg::kAccessError)) << run.output;
  EXPECT_EQ(differences(readDirectory(board.out()), board.oldBulletins()), "");
}

struct PlantedLinkCase {
  const char* name;
  mode_t directoryMode;  // of the bulletin directory, owned by root
  uid_t planter;         // who made the link
  uid_t runner;          // who runs the program
  bool followed;
};

const PlantedLinkCase kPlantedLinkCases[] = {
    {"another user's link in a sticky directory", 01777, kOtherUser, kNobody,
     false},
    {"another user's link in a world-writable directory", 0777, kOtherUser,
     kNobody, false},
    {"another user's link, run by root", 01777, kOtherUser, 0, false},
    {"the runner's own link", 01777, kNobody, kNobody, true},
    {"a link of the directory's owner", 01777, 0, kNobody, true},
};

// A link in a bulletin directory that others may write is followed only as
// the kernel's protected-symlinks rule would follow it, so that nobody can
// make a run write over a file of their choosing.
TEST_F(RealFaultsTest, ALinkPlantedInAnOpenDirectoryIsFollowedOnlyIfTrusted) {
  const std::string reason = whyNotAsAnotherUser();
  if (!reason.empty()) GTEST_SKIP() << reason;
  const DirectoryContents fresh = freshBulletins(kSmallBoard);
  for (const PlantedLinkCase& test : kPlantedLinkCases) {
    SCOPED_TRACE(test.name);
    LaidOutBoard board(kSmallBoard);
    openToEveryone(board);
    // A file that the runner may write, outside the bulletin directory.
    const std::string chosen = board.path() + "/CHOSEN.TXT";
    const std::string kept = "a file somebody chose\r\n";
    writeFile(chosen, kept);
    chmod(chosen.c_str(), 0666);
    // The runner's colour bulletin and page, which it may replace in any
    // directory.
    for (const char* name : {kColourBulletin, kWebPage}) {
      ASSERT_EQ(chown(board.bulletin(name).c_str(), test.runner, kNobodysGroup),
                0);
    }
    const std::string link = board.bulletin(kPlainBulletin);
    std::filesystem::remove(link);
    const Finished planted =
        test.planter == 0
            ? runCommand({"ln", "-s", chosen, link}, board.path())
            : runCommandAs(test.planter, {"ln", "-s", chosen, link},
                           board.path());
    ASSERT_EQ(planted.exitStatus, 0) << planted.output;
    chmod(board.out().c_str(), test.directoryMode);

    const Finished run = runAs(board, test.runner);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    if (test.followed) {
      EXPECT_EQ(run.exitStatus, 0) << run.output;
      EXPECT_EQ(readFile(chosen), fresh.at(kPlainBulletin));
      EXPECT_EQ(readFile(board.bulletin(kColourBulletin)),
                fresh.at(kColourBulletin));
    } else {
      EXPECT_TRUE(reports(run, msg::kAccessError)) << run.output;
      EXPECT_EQ(readFile(chosen), kept);
      EXPECT_EQ(readFile(board.bulletin(kColourBulletin)),
                board.oldBulletins().at(kColourBulletin));
    }
    EXPECT_EQ(temporaryBulletins(board.out()), std::vector<std::string>{});
    for (const std::string& name : listDirectory(board.path())) {
      EXPECT_FALSE(name.starts_with(".CHOSEN.TXT.")) << name;
    }
  }
}

// --- The time zone ----------------------------------------------------------

// A zone that is named or configured but cannot be read ends the run with the
// error of a file only read, leaving both bulletins, rather than listing the
// calls of the UTC day; a zone the host does not have is UTC, as before.
TEST_F(RealFaultsTest, AZoneThatCannotBeReadEndsTheRun) {
  const DirectoryContents fresh = freshBulletins(kSmallBoard);
  TempDir zones;
  chmod(zones.path().c_str(), 0755);
  writeFile(zones.file("Unreadable"), "TZif2");
  chmod(zones.file("Unreadable").c_str(), 0);
  std::filesystem::create_directory(zones.file("Directory"));
  const bool otherUsers = whyNotAsAnotherUser().empty();
  TempDir programDir;
  chmod(programDir.path().c_str(), 0755);
  const std::string program = programDir.file("vextrel");
  std::filesystem::copy_file(VEXTREL_BINARY, program);
  const struct {
    const char* name;
    std::string tz;
    bool asAnotherUser;  // whom the file's mode binds
    std::string_view message;
  } cases[] = {
      {"an unreadable zone file", zones.file("Unreadable"), true,
       msg::kAccessError},
      {"an unreadable zone file named with a colon",
       ":" + zones.file("Unreadable"), true, msg::kAccessError},
      {"a directory for a zone", zones.file("Directory"), false,
       msg::kAccessError},
      {"a zone the host does not have", "Nowhere/Atlantis", false, ""},
  };
  long runs = 0;
  long reported = 0;
  long renewedWithFailure = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.asAnotherUser && !otherUsers) continue;
    LaidOutBoard board(kSmallBoard);
    std::vector<std::string> command = {"/usr/bin/env", "TZ=" + test.tz};
    for (const std::string& word : programCommand(program)) {
      command.push_back(word);
    }
    Finished run;
    if (test.asAnotherUser) {
      openToEveryone(board);
      run = runCommandAs(kNobody, command, board.path());
    } else {
      run = runCommand(command, board.path());
    }
    ++runs;
    const DirectoryContents after = readDirectory(board.out());
    if (test.message.empty()) {
      EXPECT_EQ(run.exitStatus, 0) << run.output;
      EXPECT_EQ(differences(after, fresh), "");
      continue;
    }
    EXPECT_TRUE(reports(run, test.message)) << run.output;
    reported += reports(run, test.message);
    const bool unchanged = differences(after, board.oldBulletins()).empty();
    EXPECT_TRUE(unchanged);
    renewedWithFailure += run.exitStatus != 0 && !unchanged;
  }
  printFigures("unreadable-zone",
               {{"runs", runs},
                {"reported", reported},
                {"renewed-with-failure", renewedWithFailure}});
}

}  // namespace
}  // namespace vextrel::testing
