/*
 * Reads a whole directory tree into memory as a map keyed by relative path, and compares path
 * names by last component or without regard to ASCII case.
 */
#include "board_tree.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vextrel::fuzz {

namespace {

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

BoardTree readBoardTree(const std::string& directory) {
  BoardTree tree;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(directory)) {
    // The 1 drops the separator, so `directory` must not end in one: "out/board" (9 characters)
    // makes "out/board/USERS.DAT" into "USERS.DAT".
    const std::string name = entry.path().string().substr(directory.size() + 1);
    if (entry.is_directory()) {
      // Keeps a directory distinct from an empty file, whose value is an empty string.
      tree[name] = std::nullopt;
    } else {
      tree[name] = contentsOf(entry.path());
    }
  }
  return tree;
}

std::string_view lastComponent(std::string_view path) {
  // Either separator counts, whichever comes last: "a/b\c" gives "c", and "a/" gives an empty
  // name.
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path
                                             : path.substr(separator + 1);
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

}  // namespace vextrel::fuzz
