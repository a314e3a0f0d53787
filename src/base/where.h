// The place in the source that called a step: the file and line a failure
// report's location code is made from. Taken as a default argument, it names
// the caller's site. Built on the compiler's __builtin_FILE and
// __builtin_LINE, which GCC and Clang both have, so that it does not depend
// on the standard library's std::source_location.
#ifndef VEXTREL_BASE_WHERE_H_
#define VEXTREL_BASE_WHERE_H_

namespace vextrel {

class Where {
 public:
  // An unknown site, as std::source_location's default.
  constexpr Where() noexcept = default;

  // The site that evaluates this call, or that of the call it is a default
  // argument of.
  static constexpr Where current(const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE()) noexcept {
    return Where(file, line);
  }

  // The source file's name as the compiler was given it.
  constexpr const char* file_name() const noexcept { return file_; }
  // The line in that file, from 1.
  constexpr unsigned line() const noexcept { return line_; }

 private:
  constexpr Where(const char* file, unsigned line) noexcept
      : file_(file), line_(line) {}

  const char* file_ = "";
  unsigned line_ = 0;
};

}  // namespace vextrel

#endif  // VEXTREL_BASE_WHERE_H_
