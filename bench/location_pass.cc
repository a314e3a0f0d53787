// Times the location pass of a board's user file with 500 and with 5,000 of
// today's calls, whose names are taken from the user file's records the way
// callers give them. The pass should grow with records + calls, so the
// second time should stay within a small multiple of the first.
//
//   location_pass BOARD_DIRECTORY [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calls/call_table.h"
#include "users/locations.h"
#include "users/user_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// splitmix64, as in the board generator.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::size_t below(std::size_t n) {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (z ^ (z >> 31)) % n;
  }

 private:
  std::uint64_t state_;
};

// The names of the records of the user file in `dir`, empty ones left out.
std::vector<std::string> recordNames(const std::string& dir) {
  std::ifstream in(dir + "USERS.DAT", std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + dir + "USERS.DAT");
  std::vector<std::string> names;
  char record[vextrel::kUserRecordSize];
  while (in.read(record, sizeof record)) {
    const vextrel::UserRecord user = vextrel::parseUserRecord(record);
    if (!user.name.empty()) names.emplace_back(user.name);
  }
  if (names.empty()) throw std::runtime_error("no named record in USERS.DAT");
  return names;
}

// `calls` calls named mostly as records are, some in capitals, some with
// more around the name, some of strangers.
vextrel::CallTable callsNamedAfter(const std::vector<std::string>& names,
                                   std::size_t calls) {
  Random random(calls);
  vextrel::CallTable table(50);
  for (std::size_t i = 0; i < calls; ++i) {
    std::string name = names[random.below(names.size())];
    switch (random.below(10)) {
      case 0:
        std::transform(name.begin(), name.end(), name.begin(), [](char c) {
          return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        });
        break;
      case 1:
        name = "Sir " + name;
        break;
      case 2:
        name = "Stranger " + std::to_string(i);
        break;
      default:
        break;
    }
    table.appendCall(name, "10:00");
  }
  return table;
}

// The median time in milliseconds of `runs` location passes over `calls`.
double medianMilliseconds(const std::string& dir, float records,
                          const vextrel::CallTable& calls, int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    vextrel::CallTable table = calls;
    const Clock::time_point start = Clock::now();
    vextrel::fillLocations(dir, records, table);
    times.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string_view(argv[2]) == "--runs")) {
    std::cerr << "usage: location_pass BOARD_DIRECTORY [--runs N]\n";
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 21;
  try {
    const std::vector<std::string> names = recordNames(dir);
    const float records = vextrel::countUserRecords(dir);
    std::vector<double> times;
    for (const std::size_t calls : {std::size_t{500}, std::size_t{5000}}) {
      times.push_back(medianMilliseconds(dir, records,
                                         callsNamedAfter(names, calls), runs));
      std::cout << "location pass, " << records << " records, " << calls
                << " calls: " << times.back() << " ms\n";
    }
    std::cout << "location pass, 5000 / 500 calls: " << times[1] / times[0]
              << "\n";
  } catch (const std::exception& error) {
    std::cerr << "location_pass: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
