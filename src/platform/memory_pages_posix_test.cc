/*
 * Checks preparePages() on fresh anonymous mappings: ranges of several shapes must leave every
 * byte as it was, and pages backed ahead must take fewer minor faults when first written. The
 * fault comparison runs only once the call has succeeded and mincore() has shown every page
 * resident; otherwise it is skipped. It sets two mappings of equal size side by side, one prepared
 * and one not, since the fault count covers the whole process.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/memory_pages.h"

namespace vextrel {
namespace {

// Fresh anonymous pages, unmapped at the end.
class FreshPages {
 public:
  explicit FreshPages(std::size_t pages)
      : size_(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not null; null here lets the tests assert on it and the
    // destructor skip munmap.
    bytes_ = mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
  }
  ~FreshPages() {
    if (bytes_ != nullptr) munmap(bytes_, size_);
  }
  FreshPages(const FreshPages&) = delete;
  FreshPages& operator=(const FreshPages&) = delete;
  char* bytes() const { return bytes_; }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  char* bytes_;
};

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

TEST(PreparePages, KeepsWhatEveryByteOfThePagesHolds) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  FreshPages pages(8);
  ASSERT_NE(pages.bytes(), nullptr);
  char* bytes = pages.bytes();
  // The pattern ends 100 bytes into the fourth page, so the last four pages are still unwritten
  // when the cases start.
  std::memset(bytes + 100, 'a', 3 * page);
  struct Case {
    const char* what;
    std::size_t offset;
    std::size_t size;
  };
  // With 4096-byte pages, the third case covers bytes 2048 to 6143, half of each of two pages.
  const Case cases[] = {
      {"no bytes", 10, 0},
      {"inside one page", 10, page - 20},
      {"across two pages, neither whole", page / 2, page},
      {"unaligned, up to the last byte", 100, 8 * page - 100},
      {"every page", 0, 8 * page},
  };
  for (const Case& c : cases) {
    // The result is ignored: the bytes must hold whether or not the host took the request.
    preparePages(bytes + c.offset, c.size);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const bool written = i >= 100 && i < 100 + 3 * page;
      ASSERT_EQ(bytes[i], written ? 'a' : '\0') << c.what << ", byte " << i;
    }
  }
  EXPECT_FALSE(preparePages(bytes, 0));
}

// Whether every page of the `size` bytes at `bytes`, whole pages, is
// resident.
bool allResident(char* bytes, std::size_t size) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident(size / page);
  if (mincore(bytes, size, resident.data()) != 0) return false;
  for (const unsigned char flags : resident) {
    // Only the lowest bit of each entry tells residency; mincore leaves the others undefined.
    if ((flags & 1) == 0) return false;
  }
  return true;
}

// Where the host backs the pages at once, writing them afterwards spares a
// fault for each, whatever else faults along with them (a sanitizer's
// shadow memory) in both.
TEST(PreparePages, SparesAFaultForEachPageWhereTheHostBacksThem) {
  constexpr std::size_t kPages = 256;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  FreshPages prepared(kPages);
  FreshPages unprepared(kPages);
  ASSERT_NE(prepared.bytes(), nullptr);
  ASSERT_NE(unprepared.bytes(), nullptr);
  if (!preparePages(prepared.bytes(), prepared.size())) {
    GTEST_SKIP() << "this host does not prepare pages ahead";
  }
  if (!allResident(prepared.bytes(), prepared.size())) {
    GTEST_SKIP() << "this host took the request as a hint and left it (an "
                    "emulator such as qemu-user)";
  }
  const long beforePrepared = minorFaults();
  // One write in each page is enough to take its first-touch fault.
  for (std::size_t i = 0; i < kPages; ++i) prepared.bytes()[i * page] = 1;
  const long faultsPrepared = minorFaults() - beforePrepared;
  const long beforeUnprepared = minorFaults();
  for (std::size_t i = 0; i < kPages; ++i) unprepared.bytes()[i * page] = 1;
  const long faultsUnprepared = minorFaults() - beforeUnprepared;
  // Of 256 pages at least 128 faults must be spared, which leaves room for unrelated faults in
  // either loop.
  EXPECT_GE(faultsUnprepared - faultsPrepared, static_cast<long>(kPages) / 2)
      << faultsPrepared << " faults prepared, " << faultsUnprepared
      << " unprepared";
}

}  // namespace
}  // namespace vextrel
