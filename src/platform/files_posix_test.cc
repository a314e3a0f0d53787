// Tests of the files that only POSIX hosts have: interrupted calls,
// permissions, locks, and symbolic and hard links.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/failure_messages.h"
#include "platform/fault_hook.h"
#include "platform/files.h"
#include "platform/files_test.h"
#include "platform/temporary_files_posix.h"
#include "platform/temporary_names.h"
#include "support/catch_failure.h"
#include "support/temp_dir.h"

namespace vextrel::file_tests {
namespace {

// A hook that interrupts the first call of every operation.
FaultHook interruptEachOperationOnce() {
  // The set is held through a shared pointer, so copies of the hook share one record of what was
  // interrupted, and the lambda can change it without being mutable.
  auto interrupted = std::make_shared<std::set<FileOperation>>();
  return [=](FileOperation operation, std::string_view) {
    // insert() reports true the first time an operation is seen. The first kOpen thus gives EINTR
    // and the second gives 0, which lets the call go ahead; a first kRead after that is
    // interrupted again.
    return interrupted->insert(operation).second ? EINTR : 0;
  };
}

TEST_F(ReadOnlyFileTest, RetriesInterruptedCalls) {
  writeFile(dir_.file("CALLERS.LOG"), "data");
  for (const bool atOffsets : {false, true}) {
    // A new hook for each pass, since one kept from the first pass would have spent its
    // interruptions and the reads at offsets would meet none.
    ScopedFaultHook hook(interruptEachOperationOnce());
    ReadOnlyFile file(dir_.file("CALLERS.LOG"));
    EXPECT_EQ(atOffsets ? readAllAtOffsets(file, 512) : readAll(file, 512),
              "data");
  }
}

TEST_F(ReadOnlyFileTest, APipeIsReadFrontToBackOnly) {
  ASSERT_EQ(mkfifo(dir_.file("CALLERS.LOG").c_str(), 0600), 0);
  // The writer's end, opened without waiting for a reader, and written
  // once the reader has opened the pipe.
  std::thread writer([&] {
    // Without O_NONBLOCK this open blocks until the pipe has a reader, so it cannot run on the
    // thread that goes on to open the reading end.
    const int fd = open(dir_.file("CALLERS.LOG").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "logged on\r\n", 11), 11);
    // Closing the writing end is what lets the reader see the end of the data; while a writer is
    // left, a read of an empty pipe waits instead of returning 0.
    close(fd);
  });
  ReadOnlyFile file(dir_.file("CALLERS.LOG"));
  EXPECT_EQ(file.positional(), nullptr);
  // With a buffer of 4 the 11 bytes arrive over several reads, at best as 4, 4 and 3, and have to
  // come out joined in order.
  EXPECT_EQ(readAll(file, 4), "logged on\r\n");
  // A thread that is still joinable when its object is destroyed ends the process, so it is joined
  // before the test returns.
  writer.join();
}

TEST_F(BulletinFileTest, GivesTheBoardReadAccessToANewBulletin) {
  // The mask belongs to the whole process, so it is set here to a known value and put back before
  // the assertions, which may leave the test early. With 022 a file asked for as 0666 becomes
  // 0644; a temporary kept private at 0600 would fail the check below.
  const mode_t oldMask = umask(022);
  {
    Renewal renewal;
    // Nothing is written and finish() is not called: putInPlace() finishes the file itself, and an
    // empty bulletin is still put in place.
    renewal.begin(dir_.file("TODAY.BBS"));
    renewal.putInPlace();
  }
  umask(oldMask);
  struct stat status;
  ASSERT_EQ(stat(dir_.file("TODAY.BBS").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// Nodes running as other users must still be able to write it after a run.
TEST_F(BulletinFileTest, AReplacedBulletinKeepsThePermissionsItHad) {
  // None of these modes is the 0644 that a new file would get under the mask 022, so a match shows
  // that the old mode was carried over. 0666 and 0664 have write bits the mask would take away,
  // and 0600 is narrower than the default.
  for (const mode_t previous : {0666, 0664, 0600}) {
    writeFile(dir_.file("TODAY.BBS"), "old");
    // chmod is not subject to the mask, so the file has exactly this mode whatever writeFile gave
    // it.
    chmod(dir_.file("TODAY.BBS").c_str(), previous);
    const mode_t oldMask = umask(022);
    {
      Renewal renewal;
      renewal.begin(dir_.file("TODAY.BBS"));
      renewal.putInPlace();
    }
    umask(oldMask);
    struct stat status;
    ASSERT_EQ(stat(dir_.file("TODAY.BBS").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, previous);
  }
}

TEST_F(BulletinFileTest, RetriesInterruptedCalls) {
  // The hook covers the whole renewal, so the first call of each kind of operation it makes is
  // interrupted. The text must still arrive once and whole: a retry that wrote again what was
  // already written would show in the comparison.
  ScopedFaultHook hook(interruptEachOperationOnce());
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "complete");
    renewal.putInPlace();
  }
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "complete");
}

// Files renewed together: a file that cannot be put in place puts back
// those renewed before it, whether they replaced a file or made a new one.
TEST_F(BulletinFileTest, AFileNotPutInPlacePutsBackThoseBeforeIt) {
  // The order in which the files are begun is also the order in which they are put in place. It is
  // not alphabetical, which is why the expected names are sorted before they are compared.
  const std::vector<std::string> files = {"TODAY.BBS", "TODAY.ANS",
                                          "TODAY.HTM"};
  for (std::size_t failing = 0; failing < files.size(); ++failing) {
    for (const bool previousExist : {true, false}) {
      SCOPED_TRACE(files[failing] + (previousExist ? " over old" : " new"));
      for (const std::string& name : files) {
        // This clears what the pass before left, so that a "new" pass really starts without the
        // file; removing a name that does not exist is no error here.
        std::filesystem::remove(dir_.file(name));
        if (previousExist) writeFile(dir_.file(name), "old " + name);
      }
      // Renames are counted from 1. With `failing` 1 the second one fails: TODAY.BBS is already
      // renewed and must be put back, TODAY.ANS is the one that fails, and TODAY.HTM has not been
      // reached.
      ScopedFaultHook hook(
          failCall(FileOperation::kRename, EIO, static_cast<int>(failing) + 1));
      EXPECT_EQ(failureOf([&] {
                  // The renewal lives inside the lambda, so the failure destroys it, and with it
                  // the temporaries, before the directory is looked at.
                  Renewal renewal;
                  for (const std::string& name : files) {
                    write(renewal.begin(dir_.file(name)), "new " + name);
                  }
                  renewal.putInPlace();
                }),
                msg::kDeviceIoError);
      std::vector<std::string> expected;
      for (const std::string& name : files) {
        // Without previous files the expected list stays empty: putting back a file that was new
        // means taking its name away again.
        if (!previousExist) continue;
        expected.push_back(name);
        EXPECT_EQ(readFile(dir_.file(name)), "old " + name);
      }
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names(), expected);
    }
  }
}

// --- Temporaries of runs that are gone --------------------------------------

// A temporary file as another run leaves it: held while `locked`, as a live
// run holds it, or not, as after the run was killed; with mode `mode`.
class OtherRunsTemporary {
 public:
  // The order matters. The file is opened before its mode is changed, because a mode such as 0
  // would refuse the open to an ordinary user; a descriptor already open is not affected by the
  // chmod.
  OtherRunsTemporary(const std::string& path, bool locked, mode_t mode = 0644) {
    writeFile(path, "part of a bulletin");
    fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    // The descriptor stays open in both cases, so what tells a live run from a killed one is the
    // lock and not that the file is open.
    if (locked) {
      EXPECT_EQ(lockAsInUse(fd_), 0);
    }
    chmod(path.c_str(), mode);
  }
  // Closing the descriptor also gives up the lock, so an object that stands for a live run has to
  // outlast the renewal under test. The file itself stays on disk.
  ~OtherRunsTemporary() { close(fd_); }
  OtherRunsTemporary(const OtherRunsTemporary&) = delete;
  OtherRunsTemporary& operator=(const OtherRunsTemporary&) = delete;

 private:
  int fd_ = -1;
};

// The name of a temporary of TODAY.BBS in `directory`, as a run makes it.
std::string temporaryName() { return temporaryNameFor("TODAY.BBS"); }

TEST_F(BulletinFileTest, RemovesTheTemporariesOfRunsThatAreGoneOnly) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  const std::string live = temporaryName();
  // Held by name to the end of the test, so that the lock is still in force when the renewal looks
  // for temporaries to remove.
  const OtherRunsTemporary liveRun(dir_.file(live), true);
  // Killed runs, whatever the mode they gave their temporary.
  std::vector<std::unique_ptr<OtherRunsTemporary>> killed;
  // An ordinary user cannot read a file of mode 0222 and cannot open one of mode 0 at all, yet
  // both must go. Removing a name depends on the permissions of the directory, not on those of the
  // file.
  for (const mode_t mode : {0644, 0222, 0}) {
    killed.push_back(std::make_unique<OtherRunsTemporary>(
        dir_.file(temporaryName()), false, mode));
  }
  std::vector<std::string> kept = {live, "TODAY.BBS"};
  // Notes the name as one that must survive and returns its path, so a file is made and expected
  // in a single step and the two lists cannot drift apart.
  const auto keep = [&](const std::string& name) {
    kept.push_back(name);
    return dir_.file(name);
  };
  // The operator's own files, and others of the form a run gives.
  writeFile(keep(".TODAY.BBS.backup"), "a copy");
  writeFile(keep(".TODAY.BBS.261225"), "a copy");
  writeFile(keep(".TODAY.BBS.x7Kq2Z"), "a copy");
  std::string checkChanged = temporaryName();
  char& check = checkChanged[checkChanged.size() - 2];
  // The replacement must differ from what was there: an A becomes B and anything else becomes A.
  // Writing A without looking would leave the name valid whenever it already had an A there.
  check = check == 'A' ? 'B' : 'A';
  writeFile(keep(checkChanged), "a look-alike");
  const std::string made = temporaryName();
  // One name loses the character at index 13 and the next gains an x in front of it. Both keep the
  // start and the end of a real temporary's name, so it is the length that gives them away.
  writeFile(keep(made.substr(0, 13) + made.substr(14)), "one shorter");
  writeFile(keep(made.substr(0, 13) + "x" + made.substr(13)), "one longer");
  // Unlocked and with a proper name, but made for TODAY.ANS: renewing TODAY.BBS clears the
  // temporaries of TODAY.BBS and leaves those of its neighbours.
  OtherRunsTemporary otherBulletins(keep(temporaryNameFor("TODAY.ANS")), false);
  // From here on the names are ones a run could have made, so the name alone does not decide: a
  // directory, a symbolic link and a second hard link are kept for what they are.
  std::filesystem::create_directory(keep(temporaryName()));
  writeFile(keep("shown"), "a file the board shows");
  std::filesystem::create_symlink(dir_.file("shown"), keep(temporaryName()));
  // The hard link is a regular file, unlike the two before it; what sets it apart is its link
  // count of 2, shared with "shown".
  std::filesystem::create_hard_link(dir_.file("shown"), keep(temporaryName()));
  if (geteuid() == 0) {
    OtherRunsTemporary anotherUsers(keep(temporaryName()), false);
    // kept.back() is the name that keep() has just added. Giving the file to another user needs
    // root, hence the condition around this block.
    ASSERT_EQ(chown(dir_.file(kept.back()).c_str(), 65534, 65534), 0);
  }
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "new");
    renewal.putInPlace();
  }
  std::sort(kept.begin(), kept.end());
  // The comparison works in both directions: the three killed temporaries and the renewal's own
  // must be gone, and every name in `kept` must still be there.
  EXPECT_EQ(names(), kept);
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
  EXPECT_EQ(readFile(dir_.file("shown")), "a file the board shows");
}

// Another run removing temporaries may take a new one in the moment before
// its run locks it: the run then makes another.
TEST_F(BulletinFileTest, ATemporaryTakenBeforeItWasLockedIsMadeAnew) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  // Shared with the hook, so that the test can read the count after the renewal.
  auto locks = std::make_shared<int>(0);
  ScopedFaultHook hook([&, locks](FileOperation operation, std::string_view) {
    // The hook runs before the lock is taken, when the new temporary already has its name.
    // Removing the name at this point plays the other run.
    if (operation == FileOperation::kLock && ++*locks == 1) {
      for (const std::string& name : names()) {
        if (isTemporaryNameOf(name, "TODAY.BBS")) {
          unlink(dir_.file(name).c_str());
        }
      }
    }
    // With 0 the real lock goes ahead and succeeds on a file that no longer has a name, so the run
    // has to find out for itself that its temporary was taken.
    return 0;
  });
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "new");
    renewal.putInPlace();
  }
  // One lock for the temporary that was taken and one for its successor; more would mean that the
  // run had thrown away a good one.
  EXPECT_EQ(*locks, 2);
  EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
}

TEST_F(BulletinFileTest, ATemporaryAnotherRunHoldsIsLeftAndAnotherMade) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  // EAGAIN is how a lock that does not wait reports that someone else holds it. The first attempt
  // fails so and the next goes through, so the renewal must carry on with a second temporary
  // instead of ending the run.
  ScopedFaultHook hook(failCall(FileOperation::kLock, EAGAIN, 1));
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "new");
    renewal.putInPlace();
  }
  // No other process really holds the first temporary, and it too is gone by the end.
  EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
}

// --- Bulletins that are symbolic links
// ----------------------------------------

TEST_F(BulletinFileTest, RenewsTheFinalTargetOfALinkAndKeepsTheLink) {
  std::filesystem::create_directories(dir_.file("shown/deeper"));
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, target
    std::string target;                                      // renewed
  };
  // A relative target counts from the directory of the link that holds it. In the chain, TODAY.BBS
  // leads to shown/step, whose target deeper/TODAY.BBS therefore means shown/deeper/TODAY.BBS;
  // taken from the top directory it would lead nowhere.
  const std::vector<Case> cases = {
      {"relative", {{"TODAY.BBS", "shown/TODAY.BBS"}}, "shown/TODAY.BBS"},
      {"absolute",
       {{"TODAY.BBS", dir_.file("shown/TODAY.BBS")}},
       "shown/TODAY.BBS"},
      {"a chain",
       {{"TODAY.BBS", "shown/step"}, {"shown/step", "deeper/TODAY.BBS"}},
       "shown/deeper/TODAY.BBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, target] : c.links) {
      // Removes the link an earlier case left, not the file it points to; creating a link over an
      // existing name would fail.
      std::filesystem::remove(dir_.file(link));
      std::filesystem::create_symlink(target, dir_.file(link));
    }
    writeFile(dir_.file(c.target), "old");
    // 0640 is not what a new file usually gets, so finding it afterwards shows that the mode came
    // from the final target.
    chmod(dir_.file(c.target).c_str(), 0640);
    {
      Renewal renewal;
      BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
      write(file, "new");
      renewal.putInPlace();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("TODAY.BBS")));
    EXPECT_EQ(readFile(dir_.file(c.target)), "new");
    struct stat status;
    // lstat does not follow links, so this also shows that the target's name holds a regular file
    // and was not turned into a link.
    ASSERT_EQ(lstat(dir_.file(c.target).c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // The temporary belongs in the directory of the final target, but a dot name left in one of
    // the other directories on the way fails the test as well.
    for (const char* where : {"", "shown", "shown/deeper"}) {
      for (const std::string& name : listDirectory(dir_.file(where))) {
        EXPECT_FALSE(name.starts_with(".")) << where << "/" << name;
      }
    }
    std::filesystem::remove(dir_.file(c.target));
  }
}

TEST_F(BulletinFileTest, ADanglingLinkGetsItsTargetCreated) {
  std::filesystem::create_directory(dir_.file("shown"));
  std::filesystem::create_symlink("shown/TODAY.BBS", dir_.file("TODAY.BBS"));
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "first");
    renewal.putInPlace();
  }
  // A rename onto TODAY.BBS itself would have replaced the link with a regular file and left
  // shown/TODAY.BBS missing.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("TODAY.BBS")));
  EXPECT_EQ(readFile(dir_.file("shown/TODAY.BBS")), "first");
}

TEST_F(BulletinFileTest, ALinkThatCannotBeRenewedIsRefused) {
  std::filesystem::create_directory(dir_.file("shown"));
  // These two links point at each other, so following them reaches no file; the walk has to stop
  // and report a path that is not found.
  std::filesystem::create_symlink("TODAY.BBS", dir_.file("LOOP.BBS"));
  std::filesystem::create_symlink("LOOP.BBS", dir_.file("TODAY.BBS"));
  std::filesystem::create_symlink("shown", dir_.file("DIR.BBS"));
  // The target exists but is not a regular file. Putting a temporary in its place would replace
  // the device node by an ordinary file.
  std::filesystem::create_symlink("/dev/null", dir_.file("NULL.BBS"));
  // Here the target's directory is missing, so there is nowhere to put a temporary. A link whose
  // target alone is missing is accepted and gets it created.
  std::filesystem::create_symlink("gone/TODAY.BBS", dir_.file("GONE.BBS"));
  struct Case {
    const char* name;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"TODAY.BBS", msg::kPathNotFound},
      {"DIR.BBS", msg::kAccessError},
      {"NULL.BBS", msg::kAccessError},
      {"GONE.BBS", msg::kPathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { BulletinFile file(dir_.file(c.name)); }),
              c.message)
        << c.name;
  }
  // DIR.BBS leads into this directory, so an empty list shows that the refusal came without
  // leaving a temporary there.
  EXPECT_EQ(listDirectory(dir_.file("shown")), std::vector<std::string>{});
}

// Renewing through a link checks that the file renewed may be written, not
// the link.
TEST_F(BulletinFileTest, AReadOnlyTargetOfALinkIsAnAccessError) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  writeFile(dir_.file("shown.bbs"), "old");
  // Replacing a file by rename needs write permission on the directory alone, so a read-only
  // target would be replaced unless it is checked. A check of the link would not help, as Linux
  // gives links the mode 0777.
  chmod(dir_.file("shown.bbs").c_str(), 0444);
  std::filesystem::create_symlink("shown.bbs", dir_.file("TODAY.BBS"));
  EXPECT_EQ(failureOf([&] { BulletinFile file(dir_.file("TODAY.BBS")); }),
            msg::kAccessError);
  EXPECT_EQ(readFile(dir_.file("shown.bbs")), "old");
}

// In a directory others may write, a link is followed only when it belongs
// to this user or to the directory's owner.
TEST_F(BulletinFileTest, FollowsALinkInAnOpenDirectoryOnlyOfTrustedOwners) {
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a link to another user needs root";
  constexpr uid_t kOtherUser = 65533;
  const std::string open = dir_.file("open");
  std::filesystem::create_directory(open);
  writeFile(dir_.file("shown.bbs"), "old");
  struct Case {
    mode_t directoryMode;
    uid_t linkOwner;
    bool followed;
  };
  // The test runs as root, so root owns the directory. The third case shows that the sticky bit is
  // enough to refuse another user's link even when others cannot write the directory; with plain
  // 0755 the same link is followed. In the last case the link is root's own, so the open mode does
  // not matter.
  const std::vector<Case> cases = {
      {0777, kOtherUser, false},  {01777, kOtherUser, false},
      {01755, kOtherUser, false}, {0755, kOtherUser, true},
      {01777, 0, true},
  };
  for (const Case& c : cases) {
    // The mode is printed in decimal: 01777 shows as 1023 and 0755 as 493.
    SCOPED_TRACE(std::to_string(c.directoryMode) + " link of " +
                 std::to_string(c.linkOwner));
    const std::string link = open + "/TODAY.BBS";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(dir_.file("shown.bbs"), link);
    // lchown changes the owner of the link itself; chown would follow it and give away shown.bbs.
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    chmod(open.c_str(), c.directoryMode);
    const std::string message = failureOf([&] {
      Renewal renewal;
      BulletinFile& file = renewal.begin(link);
      write(file, "new");
      renewal.putInPlace();
    });
    // An empty message stands for a renewal that went through without a failure.
    EXPECT_EQ(message, c.followed ? "" : msg::kAccessError);
    EXPECT_EQ(readFile(dir_.file("shown.bbs")), c.followed ? "new" : "old");
    // A link that was followed has left "new" in the target, so the old text is restored for the
    // next case.
    writeFile(dir_.file("shown.bbs"), "old");
  }
}

// A bulletin with a second name: the bulletin gets a new file and the other
// name keeps the old one.
TEST_F(BulletinFileTest, AHardLinkedBulletinGetsANewFileOfItsOwn) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  std::filesystem::create_hard_link(dir_.file("TODAY.BBS"),
                                    dir_.file("OTHER.BBS"));
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "new");
    renewal.putInPlace();
  }
  // Writing into the existing file would have changed the text under both names, as they share one
  // file; the rename gives this name a different one.
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
  EXPECT_EQ(readFile(dir_.file("OTHER.BBS")), "old");
}

}  // namespace
}  // namespace vextrel::file_tests
