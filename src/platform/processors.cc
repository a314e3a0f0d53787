#include "platform/processors.h"

#include <thread>

namespace vextrel {

int processorCount() {
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace vextrel
