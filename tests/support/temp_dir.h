// A fresh directory for one test, removed with everything in it afterwards.
#ifndef VEXTREL_TESTS_SUPPORT_TEMP_DIR_H_
#define VEXTREL_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>
#include <string_view>
#include <vector>

namespace vextrel::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's host path, without a trailing slash.
  const std::string& path() const { return path_; }

  // The host path of `name` inside the directory.
  std::string file(std::string_view name) const;

 private:
  std::string path_;
};

// Writes `bytes` to `path`, replacing it.
void writeFile(const std::string& path, std::string_view bytes);

// The bytes of `path`; fails the test when it cannot be read.
std::string readFile(const std::string& path);

// True when `path` exists.
bool fileExists(const std::string& path);

// The names in directory `path`, sorted.
std::vector<std::string> listDirectory(const std::string& path);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_TEMP_DIR_H_
