/*
 * Mounts a 32 KiB tmpfs on the directory and unmounts it only if that mount succeeded.
 */
#include "support/full_device.h"

#include <sys/mount.h>
#include <sys/stat.h>

namespace vextrel::testing {

FullDevice::FullDevice(const std::string& path) : path_(path) {
  // The result is not checked: the directory may already exist, and mount() decides the outcome.
  mkdir(path.c_str(), 0755);
  mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=32k") == 0;
}

FullDevice::~FullDevice() {
  if (mounted_) umount(path_.c_str());
}

const char* FullDevice::whyNot() {
  return "cannot mount a small tmpfs here (needs root)";
}

}  // namespace vextrel::testing
