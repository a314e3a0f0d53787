/*
 * Fills a record with "#" and writes two zero-padded fields over it; a field that is too long
 * fails the test and is cut.
 */
#include "support/user_records.h"

#include <gtest/gtest.h>

namespace vextrel::testing {

namespace {

constexpr std::size_t kRecordSize = 256;
constexpr std::size_t kFieldSize = 31;

void putField(std::string& record, std::size_t offset, std::string_view field) {
  if (field.size() > kFieldSize) {
    ADD_FAILURE() << "a user record field holds at most 31 bytes";
    field = field.substr(0, kFieldSize);
  }
  std::string padded(field);
  padded.resize(kFieldSize, '\0');
  // Swaps 31 bytes for 31, so the record stays 256 long: a city at offset 47 fills bytes 47 to 77.
  record.replace(offset, kFieldSize, padded);
}

}  // namespace

std::string userRecord(std::string_view nameField, std::string_view cityField) {
  std::string record(kRecordSize, '#');
  putField(record, 0, nameField);
  putField(record, 47, cityField);
  return record;
}

}  // namespace vextrel::testing
