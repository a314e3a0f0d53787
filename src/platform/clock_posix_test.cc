// Reading the time zone on a POSIX host: the zone file the C library would
// read is read first, and one that is there but cannot be read ends the run
// with its file error, where the C library would take UTC without a word.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure_messages.h"
#include "platform/clock.h"
#include "platform/fault_hook.h"
#include "support/catch_failure.h"
#include "support/temp_dir.h"

namespace vextrel {
namespace {

// Sets (or, for nullptr, unsets) environment variable `name` while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) previous_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
    tzset();
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// The paths of the zone files the fault hook is asked to open while the
// zone is loaded, failing each call of `failing` with `error`.
std::vector<std::string> zoneFilesAsked(FileOperation failing, int error) {
  std::vector<std::string> asked;
  setFaultHook([&](FileOperation operation, std::string_view path) {
    if (operation == FileOperation::kOpen) asked.emplace_back(path);
    return operation == failing ? error : 0;
  });
  testing::failureOf([] { loadTimeZone(); });
  setFaultHook({});
  return asked;
}

TEST(TimeZoneTest, ReadsTheFileTheCLibraryReads) {
  testing::TempDir zones;
  testing::writeFile(zones.file("Board"), "TZif");
  const ScopedVariable directory("TZDIR", zones.path().c_str());
  const struct {
    const char* tz;
    std::vector<std::string> files;
  } cases[] = {
      {nullptr, {"/etc/localtime"}},
      {"", {}},
      {":", {"/etc/localtime"}},
      {"Board", {zones.file("Board")}},
      {":Board", {zones.file("Board")}},
      {"/srv/zones/Board", {"/srv/zones/Board"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz ? c.tz : "(unset)");
    const ScopedVariable tz("TZ", c.tz);
    EXPECT_EQ(zoneFilesAsked(FileOperation::kOpen, 0), c.files);
  }
}

TEST(TimeZoneTest, AZoneThatCannotBeReadEndsTheRun) {
  testing::TempDir zones;
  testing::writeFile(zones.file("Board"), "TZif");
  const ScopedVariable tz("TZ", zones.file("Board").c_str());
  const struct {
    FileOperation operation;
    int error;
    std::string_view message;
  } cases[] = {
      {FileOperation::kOpen, ENOENT, ""},
      {FileOperation::kOpen, ENOTDIR, ""},
      {FileOperation::kOpen, EACCES, msg::kAccessError},
      {FileOperation::kOpen, EIO, msg::kDeviceIoError},
      {FileOperation::kOpen, EMFILE, msg::kFileNotFound},
      {FileOperation::kRead, EIO, msg::kDeviceIoError},
      {FileOperation::kRead, EINTR, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.error));
    int calls = 0;
    setFaultHook([&](FileOperation operation, std::string_view) {
      return operation == c.operation && calls++ == 0 ? c.error : 0;
    });
    EXPECT_EQ(testing::failureOf([] { loadTimeZone(); }), c.message);
    setFaultHook({});
  }
  // A directory is no zone file.
  const ScopedVariable directory("TZ", zones.path().c_str());
  EXPECT_EQ(testing::failureOf([] { loadTimeZone(); }), msg::kAccessError);
}

}  // namespace
}  // namespace vextrel
