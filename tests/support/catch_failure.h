// Running a step that should fail and getting its report's message.
#ifndef VEXTREL_TESTS_SUPPORT_CATCH_FAILURE_H_
#define VEXTREL_TESTS_SUPPORT_CATCH_FAILURE_H_

#include <functional>
#include <string>

namespace vextrel::testing {

// The message of the Failure that `step` raises, or "" when it raises none.
std::string failureOf(const std::function<void()>& step);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_CATCH_FAILURE_H_
