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

// What a person needs beside the report line to mend a failure with a file:
// the path as the settings wrote it, where it led on the host and the host's
// own words. A field not known is empty.
struct FailureCause {
  std::string dosPath;    // as written, code page 437: "C:\BBS\CALLERS.LOG"
  std::string hostPath;   // as the host spells it, once resolved
  std::string hostError;  // "No such file or directory", "drive C: ..."
};

// A failure that ends the run: one message of the failure tables, where it
// arose and, when a file was involved, its cause.
class Failure : public std::exception {
 public:
  Failure(std::string message, Location location, FailureCause cause = {});

  // The message text, for instance "File not found".
  const std::string& message() const { return message_; }
  // The location code of the failing call site.
  Location location() const { return location_; }
  // The file and host error behind it; empty fields when none.
  const FailureCause& cause() const { return cause_; }
  // The message text, for diagnostics.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
  Location location_;
  FailureCause cause_;
};

// Ends the run with `message`, raised at the caller's site.
[[noreturn]] void fail(std::string_view message,
                       const Where& where = Where::current());

// Ends the run with `message` and its `cause`, raised at the caller's site.
[[noreturn]] void fail(std::string_view message, FailureCause cause,
                       const Where& where = Where::current());

// The location code as printed: four upper-case hex digits, ":", four more.
std::string locationText(Location location);

// The whole report line: message, " in module VEXTRL20 at address ", code.
std::string reportLine(const Failure& failure);

}  // namespace vextrel

#endif  // VEXTREL_BASE_FAILURE_H_
