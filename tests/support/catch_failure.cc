/*
 * Runs a step and returns a thrown Failure's message; other exception types pass through.
 */
#include "support/catch_failure.h"

#include "base/failure.h"

namespace vextrel::testing {

std::string failureOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const Failure& failure) {
    return failure.message();
  }
  return "";
}

}  // namespace vextrel::testing
