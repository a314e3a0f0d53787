/*
 * Writes user files into a temporary directory, runs fillLocations on them and compares the cities
 * left in the call table with the expected ones. citiesOf is the usual path: it writes the file,
 * counts its records, appends the calls and lets fillLocationsWith choose how the records are
 * read. Other tests call fillLocations directly with a shortened or absent file, or with a fault
 * hook that makes file operations fail. A hook stays set until it is replaced, so each test that
 * sets one clears it before it checks the results. The last test compares fillLocations with a
 * plain search over random files.
 */
#include "users/locations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "platform/fault_hook.h"
#include "support/catch_failure.h"
#include "support/temp_dir.h"
#include "support/user_records.h"
#include "text/text.h"
#include "users/user_file.h"

namespace vextrel {
namespace {

using namespace std::string_literals;
using testing::failureOf;
using testing::userRecord;

// How fillLocations comes by the records.
enum class Records {
  kInTurn,           // it reads them
  kReadAhead,        // RecordsAhead read them
  kAheadNotStarted,  // a RecordsAhead whose thread was never started
};
// The cities must not depend on how the records were read, so tests loop over these with the same
// expectations.
constexpr Records kEveryWay[] = {Records::kInTurn, Records::kReadAhead,
                                 Records::kAheadNotStarted};

// fillLocations of `table` with records that come as `records` says.
void fillLocationsWith(Records records, const std::string& userFileDir,
                       float count, CallTable& table) {
  if (records == Records::kInTurn) {
    fillLocations(userFileDir, count, table);
    return;
  }
  RecordsAhead ahead(userFileDir, count);
  // Without start() there is no complete index for finish() to return, and fillLocations falls
  // back to reading the file itself.
  if (records == Records::kReadAhead) ahead.start();
  fillLocations(userFileDir, count, table, ahead);
}

// The cities of calls named `callNames` after fillLocations on a user file
// of `userFileBytes`, measured as a run measures it.
std::vector<std::string> citiesOf(const std::string& userFileBytes,
                                  const std::vector<std::string>& callNames,
                                  Records records = Records::kInTurn) {
  testing::TempDir dir;
  testing::writeFile(dir.file("USERS.DAT"), userFileBytes);
  const std::string userFileDir = dir.path() + "/";
  // Taken from the file just written, so an incomplete record at its end is measured as in a run.
  const float count = countUserRecords(userFileDir);
  CallTable table(50);
  for (const std::string& name : callNames) table.appendCall(name, "10:00");
  fillLocationsWith(records, userFileDir, count, table);
  std::vector<std::string> cities;
  for (std::size_t slot = 1; slot <= table.callCount(); ++slot) {
    cities.push_back(table.slot(slot).city);
  }
  // Calls begin at slot 1; slot 0 belongs to none and must stay untouched.
  EXPECT_EQ(table.slot(0).city, "");
  return cities;
}

TEST(FillLocations, GivesEachCallTheCityOfTheLastRecordItsNameContains) {
  const std::string mothDenton = userRecord("Moth", "Denton");
  const std::string riderAyr = userRecord("Moth Rider", "Ayr");
  const std::string overrideCity(kOverrideCity);
  struct Case {
    const char* what;
    std::string userFile;
    std::vector<std::string> calls;
    std::vector<std::string> cities;
  };
  // A record matches when its name stands inside the call's name, not the other way round: "moth"
  // is in "behemoth", but "night owl" is not in "night". In the first case "Moth Rider" contains
  // both record names and gets Ayr from the later one; with the records swapped it gets Denton.
  // "pell  varrow" with two blanks does not contain the override name, so it is matched as usual:
  // both records fit and the later gives Moor. With 31 letters in the record, a call of 30 is too
  // short, while 32 after an "x" still contain them.
  const std::vector<Case> cases = {
      {"containment, the later record winning",
       mothDenton + riderAyr,
       {"Moth Rider", "Behemoth", "Moth", "Owl"},
       {"Ayr", "Denton", "Denton", ""}},
      {"the same records the other way round",
       riderAyr + mothDenton,
       {"Moth Rider", "Behemoth"},
       {"Denton", "Denton"}},
      {"a title before the name, in other letter case, and a stranger",
       mothDenton + userRecord("Night Owl", "Hoot"),
       {"Sir NIGHT OWL", "Lady moth of the Deep", "Stranger Danger"},
       {"Hoot", "Denton", ""}},
      {"a deleted record between two of the same name",
       mothDenton + std::string(256, '\0') + userRecord("MOTH", "Ayr"),
       {"behemoth"},
       {"Ayr"}},
      {"letters A to Z compared without case",
       userRecord("NIGHT OWL", "Hoot"),
       {"Night Owl", "the night owl's kin", "Night"},
       {"Hoot", "Hoot", ""}},
      {"accented capitals of code page 437 are not folded",
       userRecord("\x8E"
                  "RIC",
                  "Graz") +
           userRecord("\x90MILE", "Lyon"),
       {"\x84ric",
        "\x8E"
        "ric",
        "\x82mile", "\x90mile"},
       {"", "Graz", "", "Lyon"}},
      {"a trailing blank in a record name counts",
       userRecord("Moth ", "Denton"),
       {"Moth Rider", "Moth"},
       {"Denton", ""}},
      {"bytes after the zero byte are ignored",
       userRecord("Moth\0Rider"s, "Denton\0Ayr"s),
       {"Moth", "Moth Rider"},
       {"Denton", "Denton"}},
      {"a field of 31 non-zero bytes is taken whole",
       userRecord(std::string(31, 'Q'), std::string(31, 'c')),
       {std::string(31, 'q'), std::string(30, 'q'), "x" + std::string(32, 'Q')},
       {std::string(31, 'c'), "", std::string(31, 'c')}},
      {"an all-zero record clears nothing",
       riderAyr + std::string(256, '\0'),
       {"Moth Rider", "Owl"},
       {"Ayr", ""}},
      {"a record with an empty name matches nothing",
       riderAyr + userRecord("", "Nowhere"),
       {"Moth Rider", "Owl"},
       {"Ayr", ""}},
      {"a call with an empty name matches nothing",
       userRecord("", "Nowhere") + userRecord(" ", "Blank"),
       {"", "a b"},
       {"", "Blank"}},
      {"the override caller, any case, whatever the records say",
       userRecord("pell", "Fen") + userRecord("Varrow", "Moor"),
       {"PeLL VaRRow", "Sir pell varrow the Bold", "pell", "pell  varrow"},
       {overrideCity, overrideCity, "Fen", "Moor"}},
      {"the override needs a record, not a match",
       userRecord("Zed", "Zag"),
       {"pell varrow"},
       {overrideCity}},
      {"an empty file gives no city, not even the override",
       "",
       {"Moth", "pell varrow"},
       {"", ""}},
      {"a file shorter than one record is no record",
       mothDenton.substr(0, 255),
       {"Moth", "pell varrow"},
       {"", ""}},
      {"the tail after the last complete record is ignored",
       mothDenton + riderAyr + userRecord("Owl", "Hoot") +
           userRecord("Moth", "Tail").substr(0, 232),
       {"Moth", "Owl"},
       {"Denton", "Hoot"}},
  };
  for (const Records records : kEveryWay) {
    for (const Case& c : cases) {
      EXPECT_EQ(citiesOf(c.userFile, c.calls, records), c.cities)
          << c.what << ", records " << static_cast<int>(records);
    }
  }
}

TEST(FillLocations, FindsTheLastMatchAcrossManyReads) {
  std::string userFile;
  // Past more than two reads of the file, a name repeated in the last.
  for (int i = 1; i <= 2500; ++i) {
    const std::string name =
        i == 300 || i == 2050 ? "Owl" : "user" + std::to_string(i);
    userFile += userRecord(name, "city" + std::to_string(i));
  }
  for (const Records records : kEveryWay) {
    // "user2501" has no record of its own but contains "user2", "user25" and "user250", of which
    // record 250 comes last. Records 1024 and 1025 lie on either side of the border between two
    // reads.
    EXPECT_EQ(citiesOf(userFile,
                       {"user599", "user1", "Night Owl", "user2501", "user1024",
                        "user1025"},
                       records),
              (std::vector<std::string>{"city599", "city1", "city2050",
                                        "city250", "city1024", "city1025"}))
        << static_cast<int>(records);
  }
}

// Records read ahead that meet a failure are read again in their turn,
// which reports what it meets then, or none: a failure of the file while
// it was read ahead, gone by then, leaves no trace.
TEST(RecordsAhead, AFailureAheadLeavesTheRecordsToBeReadInTheirTurn) {
  testing::TempDir dir;
  std::string userFile;
  for (int i = 1; i <= 2500; ++i) {
    userFile +=
        userRecord("user" + std::to_string(i), "city" + std::to_string(i));
  }
  testing::writeFile(dir.file("USERS.DAT"), userFile);
  const std::string userFileDir = dir.path() + "/";
  struct Case {
    const char* what;
    FileOperation failing;
    int failuresAhead;  // of the calls made ahead; -1: every call fails
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"the open ahead fails once", FileOperation::kOpen, 1, ""},
      {"the first read ahead fails once", FileOperation::kRead, 1, ""},
      {"every read fails", FileOperation::kRead, -1, "failed"},
      {"every open fails", FileOperation::kOpen, -1, "failed"},
  };
  for (const Case& c : cases) {
    // Counted by the hook on both threads, which take turns: start() opens the file before its
    // thread runs, and fillLocations joins that thread before it reads the file again.
    int failures = 0;
    setFaultHook([&](FileOperation operation, std::string_view) {
      if (operation != c.failing) return 0;
      // With failuresAhead at 1, the first matching call gets EIO and later ones succeed, so the
      // second attempt gets through. With -1 this test is skipped and the second attempt fails as
      // well.
      if (c.failuresAhead >= 0 && failures >= c.failuresAhead) return 0;
      ++failures;
      return EIO;
    });
    CallTable table(5);
    table.appendCall("user2222", "10:00");
    std::string failure;
    {
      // The inner scope destroys `ahead`, and so joins its thread, before the hook is cleared and
      // the locals it captures go away.
      RecordsAhead ahead(userFileDir, 2500);
      ahead.start();
      failure =
          failureOf([&] { fillLocations(userFileDir, 2500, table, ahead); });
    }
    setFaultHook({});
    if (c.failure.empty()) {
      EXPECT_EQ(failure, "") << c.what;
      EXPECT_EQ(table.slot(1).city, "city2222") << c.what;
    } else {
      EXPECT_NE(failure, "") << c.what;
    }
    EXPECT_GT(failures, 0) << c.what << ": the records were never read ahead";
  }
}

// A run that ends before its location pass stops the thread that reads
// the records ahead and waits for it.
TEST(RecordsAhead, StopsWhenTheRunEndsBeforeItsRecordsAreWanted) {
  testing::TempDir dir;
  std::string userFile;
  // 5000 records take five reads, which gives the thread several points at which to notice that it
  // should stop.
  for (int i = 1; i <= 5000; ++i) userFile += userRecord("u", "c");
  testing::writeFile(dir.file("USERS.DAT"), userFile);
  // The stop can reach the thread at a different moment each time, hence the repetition. Nothing
  // is compared: the test passes when every destructor returns.
  for (int round = 0; round < 20; ++round) {
    RecordsAhead ahead(dir.path() + "/", 5000);
    ahead.start();
  }
}

TEST(FillLocations, ReadsPastTheEndAsZeroBytes) {
  testing::TempDir dir;
  // A file that became shorter since it was measured: record 2 ends after
  // its name field, so its city reads as empty.
  testing::writeFile(
      dir.file("USERS.DAT"),
      userRecord("Moth", "Denton") + userRecord("Moth", "Ayr").substr(0, 40));
  CallTable table(5);
  table.appendCall("Moth", "10:00");
  table.appendCall("Behemoth Rider", "11:00");
  // Six records are asked for, but the file holds 256 + 40 = 296 bytes. That counts as (296 + 255)
  // / 256 = 2 records, the second filled up with zero bytes. Its name is still whole, so it
  // matches both calls as the last record, and its empty city replaces Denton.
  fillLocations(dir.path() + "/", 6, table);
  EXPECT_EQ(table.slot(1).city, "");
  EXPECT_EQ(table.slot(2).city, "");
}

TEST(FillLocations, LeavesAMissingFileCreatedEmpty) {
  testing::TempDir dir;
  CallTable table(5);
  table.appendCall("pell varrow", "10:00");
  // Opening the file creates it, and that happens before the count is looked at. With a count of 0
  // the cities are then left alone, even for the override caller.
  fillLocations(dir.path() + "/", 0, table);
  EXPECT_EQ(table.slot(1).city, "");
  ASSERT_TRUE(testing::fileExists(dir.file("USERS.DAT")));
  EXPECT_EQ(testing::readFile(dir.file("USERS.DAT")), "");
}

TEST(FillLocations, ReadsTheRecordsOnADayWithoutCalls) {
  testing::TempDir dir;
  const std::string userFile = userRecord("Moth", "Denton");
  testing::writeFile(dir.file("USERS.DAT"), userFile);
  // Only reads fail, so the file still opens and a failure shows that a read was tried.
  setFaultHook([](FileOperation operation, std::string_view) {
    return operation == FileOperation::kRead ? EIO : 0;
  });
  CallTable table(5);
  const std::string withRecord =
      failureOf([&] { fillLocations(dir.path() + "/", 1, table); });
  // 0.5 is below 1, so there is no record to read and the hook has no read to fail.
  const std::string withoutRecord =
      failureOf([&] { fillLocations(dir.path() + "/", 0.5f, table); });
  setFaultHook({});
  // Any failure shows the read; its message follows the host's own numbers
  // of its errors, which the platform tests check.
  EXPECT_NE(withRecord, "") << "no record was read";
  EXPECT_EQ(withoutRecord, "");
  EXPECT_EQ(testing::readFile(dir.file("USERS.DAT")), userFile);
}

TEST(FillLocations, ReportsAMissingDirectory) {
  testing::TempDir dir;
  CallTable table(5);
  // Opening can create a missing file, but not the directory it should be in.
  EXPECT_EQ(
      failureOf([&] { fillLocations(dir.path() + "/MISSING/", 1, table); }),
      msg::kPathNotFound);
}

// The field's bytes before its first zero byte, all 31 without one.
std::string fieldOf(const std::string& record, std::size_t offset) {
  const std::string field = record.substr(offset, 31);
  // find gives npos, the largest size, when there is no zero byte; min then keeps the whole field.
  return field.substr(0, std::min(field.find('\0'), field.size()));
}

// Every record tested against every call, the way the cities are defined.
std::vector<std::string> citiesRecordByRecord(
    const std::string& userFile, float count,
    const std::vector<std::string>& calls) {
  std::vector<std::string> cities(calls.size());
  // `count` may have a fraction, which the comparison leaves out: 2.4 ends the loop after record
  // 2.
  for (std::size_t k = 1; k <= count; ++k) {
    std::string record = userFile.substr((k - 1) * 256, 256);
    record.resize(256, '\0');
    const std::string name = fieldOf(record, 0);
    const std::string city = fieldOf(record, 47);
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const std::string callName = lowerText(calls[i]);
      // Tested inside the loop over the records, so the override also needs at least one record,
      // as in fillLocations.
      if (findText(callName, kOverrideName) != 0) {
        cities[i] = kOverrideCity;
      } else if (!name.empty() && findText(callName, lowerText(name)) != 0) {
        // Overwritten at each match, which leaves the city of the last matching record.
        cities[i] = city;
      }
    }
  }
  return cities;
}

TEST(FillLocations, AgreesWithTestingEveryRecordAgainstEveryCall) {
  // The fixed seed brings a failing round back on the next run with the same standard library.
  std::mt19937 random(19950307);
  // So few letters make short names turn up inside calls often. The blank and the two accented
  // bytes are there because a blank counts in a name and the accented pair must not be taken as
  // one letter.
  const std::string letters = "aAbB \x8E\x84";
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto word = [&](int longest) {
    std::string text;
    for (int n = pick(0, longest); n > 0; --n)
      text += letters[pick(0, letters.size() - 1)];
    return text;
  };
  for (int round = 0; round < 300; ++round) {
    // The first round spans three reads of the file; the others fit in one.
    const int records = round == 0 ? 2500 : pick(0, 40);
    std::string userFile;
    for (int r = 0; r < records; ++r) {
      std::string name =
          pick(0, 20) == 0 ? std::string(31, "aB"[pick(0, 1)]) : word(4);
      // Puts a zero byte and more text after some names; what follows the zero byte must not take
      // part in matching.
      if (name.size() < 31 && pick(0, 3) == 0) name += '\0' + word(5);
      userFile += userRecord(name.substr(0, 31), word(6));
    }
    // In about one round of four, 1 to 255 bytes follow the last record, too few to be a record
    // themselves.
    userFile += std::string(pick(0, 3) == 0 ? pick(1, 255) : 0, 'a');
    std::vector<std::string> calls;
    for (int c = pick(0, 15); c > 0; --c) {
      std::string name = word(12);
      if (pick(0, 10) == 0) name += pick(0, 1) ? "PeLL vArrow" : "pell varrow";
      // Lengths of 25 to 40 lie around the 31 bytes of a full name field: a run of 30 equal
      // letters cannot contain a full name, one of 31 can.
      if (pick(0, 20) == 0) name = std::string(pick(25, 40), "aB"[pick(0, 1)]);
      calls.push_back(name);
    }
    // Keeps the fraction for an incomplete tail: two records and 100 bytes are 612 / 256, about
    // 2.39.
    const float count = static_cast<float>(userFile.size() / 256.0);
    // Stops at the first round that differs, since the message needs only one to name. citiesOf
    // measures the file itself, so its count is checked along with the matching.
    ASSERT_EQ(citiesOf(userFile, calls),
              citiesRecordByRecord(userFile, count, calls))
        << "round " << round;
  }
}

}  // namespace
}  // namespace vextrel
