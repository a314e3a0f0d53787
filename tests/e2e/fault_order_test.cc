// A board with two faults reports the one its run meets first: the run's
// steps come in a fixed order, and the first step that fails ends the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/board_files.h"
#include "support/full_device.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

// What a board's settings say and which of its files are there.
struct BoardPlan {
  std::string userFileDir;
  std::string maxCalls = "25";
  bool callerLog = true;
  std::string outputBase = "TODAY";
  std::string lastCallers = "0";
  // Run in the board's directory before the program starts.
  std::function<void(const TempDir&)> prepare = [](const TempDir&) {};
};

// The setting or file a fault changes; two faults of the same part cannot
// be planted together.
enum class Part { kUserFile, kMaxCalls, kCallerLog, kBulletins, kLastCallers };

// One fault and the step of the run that meets it, the steps numbered in
// the run's order.
struct Fault {
  const char* what;
  int step;
  Part part;
  const char* message;
  std::function<void(BoardPlan&)> plant;
};

// Fills the small file system at `path` up to its last byte.
void fillUp(const std::string& path) {
  std::FILE* filler = std::fopen((path + "/FILLER").c_str(), "wb");
  ASSERT_NE(filler, nullptr);
  const std::string block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  std::fclose(filler);
}

const std::vector<Fault>& faults() {
  static const std::vector<Fault> all = {
      {"the user file's directory is missing", 4, Part::kUserFile,
       "Path not found",
       [](BoardPlan& plan) { plan.userFileDir = "NOUSERS\\"; }},
      {"the call count is negative", 5, Part::kMaxCalls,
       "Subscript out of range", [](BoardPlan& plan) { plan.maxCalls = "-1"; }},
      {"the caller log is missing", 6, Part::kCallerLog, "File not found",
       [](BoardPlan& plan) { plan.callerLog = false; }},
      {"the plain bulletin's directory is missing", 10, Part::kBulletins,
       "Path not found",
       [](BoardPlan& plan) { plan.outputBase = "NOBBS\\TODAY"; }},
      {"the plain bulletin's disk is full", 11, Part::kBulletins, "Disk full",
       [](BoardPlan& plan) { plan.outputBase = "FULL\\TODAY"; }},
      {"the last-N count overflows", 12, Part::kLastCallers, "Overflow",
       [](BoardPlan& plan) { plan.lastCallers = "1E400"; }},
      {"the last-N count does not fit its mark", 12, Part::kLastCallers,
       "Type mismatch", [](BoardPlan& plan) { plan.lastCallers = "1.5%"; }},
      {"the colour bulletin's name is a directory", 13, Part::kBulletins,
       "Path/File access error",
       [](BoardPlan& plan) {
         plan.prepare = [](const TempDir& dir) {
           std::filesystem::create_directory(dir.file("TODAY.ANS"));
         };
       }},
  };
  return all;
}

bool needsFullDisk(const Fault& fault) {
  return std::string(fault.message) == "Disk full";
}

// Runs the program on a board with `planted` and returns what it printed.
std::string runWith(const std::vector<const Fault*>& planted) {
  BoardPlan plan;
  for (const Fault* fault : planted) fault->plant(plan);
  TempDir dir;
  std::unique_ptr<FullDevice> device;
  for (const Fault* fault : planted) {
    if (!needsFullDisk(*fault)) continue;
    device = std::make_unique<FullDevice>(dir.file("FULL"));
    fillUp(dir.file("FULL"));
  }
  writeFile(dir.file("VEXTRL.CFG"),
            settingsFile(plan.userFileDir, "", plan.outputBase, plan.maxCalls,
                         plan.lastCallers));
  if (plan.callerLog) {
    writeFile(dir.file("CALLERS.LOG"),
              crlfLines({logonLine("Ann", "12/23/26", "10:00"),
                         logoffLine("Ann", "12/23/26", "10:20")}));
  }
  plan.prepare(dir);
  const ProgramResult result =
      runProgram(ProgramRun{VEXTREL_BINARY, dir.path(), "", {}});
  EXPECT_EQ(result.exitStatus, 1) << result.output;
  return result.output;
}

// True when `fault` can be planted on this host.
bool plantable(const Fault& fault) {
  if (!needsFullDisk(fault)) return true;
  TempDir probe;
  return FullDevice(probe.file("FULL")).mounted();
}

// Of two faults, the one of the earlier step gives the whole report, its
// location code included, exactly as when it is the board's only fault.
TEST(FaultOrderTest, OfTwoFaultsTheEarlierStepIsReported) {
  std::vector<std::string> alone;
  for (const Fault& fault : faults()) {
    SCOPED_TRACE(fault.what);
    alone.push_back(plantable(fault) ? runWith({&fault}) : "");
    if (alone.back().empty()) continue;
    EXPECT_NE(alone.back().find(std::string("\n") + fault.message +
                                " in module VEXTRL20 at address "),
              std::string::npos)
        << alone.back();
  }
  for (std::size_t i = 0; i < faults().size(); ++i) {
    for (std::size_t j = 0; j < faults().size(); ++j) {
      const Fault& first = faults()[i];
      const Fault& second = faults()[j];
      if (first.step >= second.step || first.part == second.part) continue;
      if (alone[i].empty() || alone[j].empty()) continue;
      SCOPED_TRACE(std::string(first.what) + ", then " + second.what);
      EXPECT_EQ(runWith({&first, &second}), alone[i]);
    }
  }
}

}  // namespace
}  // namespace vextrel::testing
