// A board directory's files and their bytes, taken before and after a run so
// that the run's changes can be checked one by one.
#ifndef VEXTREL_FUZZ_BOARD_TREE_H_
#define VEXTREL_FUZZ_BOARD_TREE_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vextrel::fuzz {

// Each file's path below the directory with its bytes; a directory has
// nothing in place of bytes.
using BoardTree = std::map<std::string, std::optional<std::string>>;

// Everything below `directory`.
BoardTree readBoardTree(const std::string& directory);

// The last component of a path, after its last "/" or "\".
std::string_view lastComponent(std::string_view path);

// True when `a` and `b` are equal but for ASCII letter case.
bool sameName(std::string_view a, std::string_view b);

}  // namespace vextrel::fuzz

#endif  // VEXTREL_FUZZ_BOARD_TREE_H_
