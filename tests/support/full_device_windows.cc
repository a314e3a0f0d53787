/*
 * Makes the directory but mounts nothing, so mounted() stays false and whyNot() gives a skipping
 * test its reason.
 */
#include <windows.h>

#include "support/full_device.h"

namespace vextrel::testing {

FullDevice::FullDevice(const std::string& path) : path_(path) {
  CreateDirectoryA(path.c_str(), nullptr);
}

FullDevice::~FullDevice() = default;

const char* FullDevice::whyNot() {
  return "a Windows program cannot mount a small file system of its own";
}

}  // namespace vextrel::testing
