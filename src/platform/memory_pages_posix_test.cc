#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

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
  std::memset(bytes + 100, 'a', 3 * page);
  struct Case {
    const char* what;
    std::size_t offset;
    std::size_t size;
  };
  const Case cases[] = {
      {"no bytes", 10, 0},
      {"inside one page", 10, page - 20},
      {"across two pages, neither whole", page / 2, page},
      {"unaligned, up to the last byte", 100, 8 * page - 100},
      {"every page", 0, 8 * page},
  };
  for (const Case& c : cases) {
    preparePages(bytes + c.offset, c.size);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const bool written = i >= 100 && i < 100 + 3 * page;
      ASSERT_EQ(bytes[i], written ? 'a' : '\0') << c.what << ", byte " << i;
    }
  }
  EXPECT_FALSE(preparePages(bytes, 0));
}

// Where the host prepares pages, writing them afterwards takes no fault
// for each; the fresh pages of the same size written as they come do.
TEST(PreparePages, SparesAFaultForEachPageWhereTheHostPreparesThem) {
  constexpr std::size_t kPages = 256;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  FreshPages prepared(kPages);
  FreshPages unprepared(kPages);
  ASSERT_NE(prepared.bytes(), nullptr);
  ASSERT_NE(unprepared.bytes(), nullptr);
  if (!preparePages(prepared.bytes(), prepared.size())) {
    GTEST_SKIP() << "this host does not prepare pages ahead";
  }
  const long beforePrepared = minorFaults();
  for (std::size_t i = 0; i < kPages; ++i) prepared.bytes()[i * page] = 1;
  const long faultsPrepared = minorFaults() - beforePrepared;
  const long beforeUnprepared = minorFaults();
  for (std::size_t i = 0; i < kPages; ++i) unprepared.bytes()[i * page] = 1;
  const long faultsUnprepared = minorFaults() - beforeUnprepared;
  EXPECT_LT(faultsPrepared, static_cast<long>(kPages) / 8);
  // A host that backs fresh pages in large ones faults less either way.
  if (faultsUnprepared >= static_cast<long>(kPages) / 2) {
    EXPECT_LT(faultsPrepared, faultsUnprepared / 4);
  }
}

}  // namespace
}  // namespace vextrel
