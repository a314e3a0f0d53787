// The one way a run fails: a Failure carries the report's message and the
// location code of the place that called the failing step. It is thrown by
// whatever step fails and caught once, at the entry point.
#ifndef VEXTREL_BASE_FAILURE_H_
#define VEXTREL_BASE_FAILURE_H_

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "base/where.h"

namespace vextrel {

// The address printed in a report, "XXXX:XXXX"; fixed for each call site.
struct Location {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// The location code of a call site, derived from its file name and line.
Location locationOf(const Where& where);

// A failure that ends the run: one message of the failure tables and where it
// arose.
class Failure : public std::exception {
 public:
  Failure(std::string message, Location location);

  // The message text, for instance "File not found".
  const std::string& message() const { return message_; }
  // The location code of the failing call site.
  Location location() const { return location_; }
  // The message text, for diagnostics.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
  Location location_;
};

// Ends the run with `message`, raised at the caller's site.
[[noreturn]] void fail(std::string_view message,
                       const Where& where = Where::current());

// The location code as printed: four upper-case hex digits, ":", four more.
std::string locationText(Location location);

// The whole report line: message, " in module VEXTRL20 at address ", code.
std::string reportLine(const Failure& failure);

}  // namespace vextrel

#endif  // VEXTREL_BASE_FAILURE_H_
