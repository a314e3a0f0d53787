// A small file system that fills up, mounted in a directory of a test's.
#ifndef VEXTREL_TESTS_SUPPORT_FULL_DEVICE_H_
#define VEXTREL_TESTS_SUPPORT_FULL_DEVICE_H_

#include <string>

namespace vextrel::testing {

class FullDevice {
 public:
  // Makes directory `path` and mounts 32 KiB of space on it where it can.
  explicit FullDevice(const std::string& path);
  ~FullDevice();
  FullDevice(const FullDevice&) = delete;
  FullDevice& operator=(const FullDevice&) = delete;

  // True when the space is mounted.
  bool mounted() const { return mounted_; }

  // Why it could not be mounted, for a skipped test to say.
  static const char* whyNot();

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_FULL_DEVICE_H_
