/*
 * Builds failures and formats their reports. Both fail overloads turn the caller's Where into a
 * Location through locationOf and throw; reportLine later joins the stored message with that code
 * as locationText prints it.
 */
#include "base/failure.h"

#include <cstdio>
#include <utility>

namespace vextrel {

namespace {

// The file's own name without its directories, so that the code does not
// depend on where the program was built.
std::string_view baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::uint32_t fnv1a(std::string_view bytes, std::uint32_t hash) {
  // Unsigned bytes keep values from 0x80 up from being sign-extended into the hash's upper bits.
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

Location locationOf(const Where& where) {
  std::uint32_t hash = fnv1a(baseName(where.file_name()), 2166136261u);
  // Continues from the file name's hash, so the code depends on both; moving a call to another
  // line changes its code.
  hash = fnv1a(std::to_string(where.line()), hash);
  return Location{static_cast<std::uint16_t>(hash >> 16),
                  static_cast<std::uint16_t>(hash & 0xFFFFu)};
}

Failure::Failure(std::string message, Location location, FailureCause cause)
    : message_(std::move(message)),
      location_(location),
      cause_(std::move(cause)) {}

void fail(std::string_view message, const Where& where) {
  throw Failure(std::string(message), locationOf(where));
}

void fail(std::string_view message, FailureCause cause, const Where& where) {
  throw Failure(std::string(message), locationOf(where), std::move(cause));
}

std::string locationText(Location location) {
  // Nine characters, as in "0A1B:FF02", and the terminating null.
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", location.segment,
                location.offset);
  return text;
}

std::string reportLine(const Failure& failure) {
  return failure.message() + " in " + "module " + "VEXTRL20" + " at address " +
         locationText(failure.location());
}

}  // namespace vextrel
