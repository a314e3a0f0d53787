/*
 * Makes a randomly named directory for a test and deletes it with its contents on destruction,
 * next to small helpers that write, read, find and list files. A directory that cannot be made, or
 * a file that cannot be opened, is recorded as a test failure and the test goes on. Looking up and
 * listing stay silent instead: a path that cannot be opened lists as empty.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace vextrel::testing {

TempDir::TempDir() {
  // The host's directory for temporary files: TMPDIR, else /tmp, on POSIX.
  std::error_code error;
  const std::filesystem::path base =
      std::filesystem::temp_directory_path(error);
  std::random_device seed;
  std::mt19937 engine(seed());
  for (int tries = 0; tries < 100 && path_.empty(); ++tries) {
    const std::filesystem::path candidate =
        base / ("vextrel-test-" + std::to_string(engine() % 1000000000u));
    // False for a name that already exists, so a directory left by another test is not taken over;
    // the loop then draws a new number, up to 100 times.
    if (std::filesystem::create_directory(candidate, error)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                   error);
      path_ = candidate.string();
    }
  }
  if (path_.empty()) ADD_FAILURE() << "cannot make a temporary directory";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave directories without permissions behind.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  // A directory is visited before its contents, and the iterator enters it only at the next
  // increment, so the permissions added here come in time for the walk and for remove_all.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator();
       it.increment(ignored)) {
    if (it->is_directory(ignored)) {
      std::filesystem::permissions(it->path(),
                                   std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open shows here too, since writing to an unopened stream leaves it failed.
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
  std::error_code ignored;
  // The link itself is examined, not its target, so a dangling symbolic link counts as existing.
  return std::filesystem::exists(
      std::filesystem::symlink_status(path, ignored));
}

std::vector<std::string> listDirectory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vextrel::testing
