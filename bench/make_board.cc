// Writes a large board for the benchmark: a caller log of years of calls
// with a few thousand of today at its end, a user file whose names the
// callers' names contain, and the settings file. The same seed gives the
// same bytes on every machine; only today's date comes from the clock.
//
//   make_board DIRECTORY [--seed N] [--scale N] [--today YYYY-MM-DD]
//              [--order date|random]
//
// Scale 1 gives a log of at least 100 MB and 3 million lines, scale N about
// N times that; the user file and today's calls are the same at every scale.
// With --order random the log has the same lines, but each earlier call is
// dated a day drawn at random from the years of the log, and today's calls
// stand among them, spread through the whole log (the last call of the log
// is still one of today's): nothing before today's first call is of so
// little use that a reader may pass over it, the worst case for the scan.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Days = std::chrono::sys_days;

constexpr std::size_t kUserRecords = 50000;
constexpr std::size_t kRecordSize = 256;
constexpr std::size_t kFieldSize = 31;
constexpr std::size_t kCityOffset = 47;
constexpr int kTodaysCalls = 3000;
constexpr std::uint64_t kLinesPerScale = 3000000;
constexpr std::uint64_t kBytesPerScale = 100000000;
constexpr int kCallsPerDayPerScale = 100;
// About what one call writes, to spread the calls over their days so that
// the last of them fall shortly before today.
constexpr std::uint64_t kBytesPerCall = 244;
constexpr std::uint64_t kTenthLinesPerCall = 72;

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A number from 0 to n - 1.
  std::size_t below(std::size_t n) { return next() % n; }

  // True `perMille` times in a thousand.
  bool chance(int perMille) { return below(1000) < std::size_t(perMille); }

  // How many of something there are when each further one comes with
  // `perMille` / 1000: 0 more often than 1, 1 more often than 2, ...
  int count(int perMille) {
    int n = 0;
    while (n < 20 && chance(perMille)) ++n;
    return n;
  }

 private:
  std::uint64_t state_;
};

constexpr const char* kSyllables[] = {
    "an",  "bel", "cor", "dra", "el",  "fen", "gar",  "hol", "ir",  "jas",
    "kel", "lor", "mar", "nor", "os",  "pel", "quin", "ros", "sel", "tor",
    "ul",  "vex", "wen", "yor", "zan", "bri", "cal",  "dun", "ev",  "fal"};
constexpr std::size_t kSyllableCount = std::size(kSyllables);

constexpr const char* kCitySuffixes[] = {"ton",  "ford", "by",  "mouth",
                                         "wick", "dale", "ham", "stead"};
constexpr const char* kStates[] = {"Qx", "Vt", "Ky", "Or", "Nm", "Wa", "Ga"};
constexpr const char* kFileTypes[] = {".ZIP", ".ARJ", ".TXT", ".LZH", ".GIF"};
constexpr const char* kAreas[] = {"General", "Games",     "Sysop",
                                  "Trade",   "Ham Radio", "Programming"};
constexpr const char* kDoors[] = {"LORD", "TradeWars 2002", "BRE", "Usurper"};

std::string capitalised(std::string word) {
  word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// A word of `syllables` syllables chosen by `number`.
std::string word(std::size_t number, int syllables) {
  std::string text;
  for (int i = 0; i < syllables; ++i) {
    text += kSyllables[number % kSyllableCount];
    number /= kSyllableCount;
  }
  return capitalised(text);
}

struct User {
  std::string name;  // empty for a deleted record
  std::string city;
};

// Mostly "First Last", some handles of one word, some in capitals, and a
// few deleted records.
std::vector<User> makeUsers(Random& random) {
  std::vector<User> users(kUserRecords);
  for (std::size_t k = 0; k < users.size(); ++k) {
    User& user = users[k];
    const int kind = static_cast<int>(random.below(100));
    if (kind < 3) continue;
    if (kind < 13) {
      user.name = word(k, 4);
    } else {
      // k picks a first name of 400 and a last name of 125, so no two
      // full names are alike.
      user.name = word(k % 400, 2) + " " + word(k / 400 + 1000, 3);
      if (kind < 15) user.name = upperCased(user.name);
    }
    // One draw after the other: the order of the operands of + is open.
    const std::size_t town = random.below(900);
    const std::size_t suffix = random.below(std::size(kCitySuffixes));
    const std::size_t state = random.below(std::size(kStates));
    user.city = word(town, 2) + kCitySuffixes[suffix] + ", " + kStates[state];
  }
  // Records in the order users joined, not in the order of their names.
  for (std::size_t k = users.size() - 1; k > 0; --k) {
    std::swap(users[k], users[random.below(k + 1)]);
  }
  return users;
}

// One 256-byte record: name and city in zero-padded fields, the rest the
// other data a board keeps, never zero.
std::string userRecord(const User& user, Random& random) {
  std::string record(kRecordSize, '\0');
  for (std::size_t i = 0; i < kRecordSize; ++i) {
    record[i] = static_cast<char>(1 + random.below(255));
  }
  if (user.name.empty()) return std::string(kRecordSize, '\0');
  std::memset(&record[0], 0, kFieldSize);
  std::memcpy(&record[0], user.name.data(), user.name.size());
  std::memset(&record[kCityOffset], 0, kFieldSize);
  std::memcpy(&record[kCityOffset], user.city.data(), user.city.size());
  return record;
}

// The name a caller gives: mostly a user's own, some in other letter case
// or with more around it, some of strangers, now and then the override.
std::string callerName(const std::vector<User>& users, Random& random) {
  // Regulars call more often than the others.
  const User& user = users[random.below(random.below(users.size()) + 1)];
  const int kind = static_cast<int>(random.below(1000));
  if (kind < 2) return "Pell Varrow";
  if (kind < 50 || user.name.empty()) {
    const std::size_t first = random.below(900);
    const std::size_t last = random.below(27000);
    return word(first, 2) + " " + word(last, 3);
  }
  if (kind < 120) return upperCased(user.name);
  if (kind < 170) return "Sir " + user.name;
  return user.name;
}

std::string twoDigits(int n) {
  return {static_cast<char>('0' + n / 10 % 10),
          static_cast<char>('0' + n % 10)};
}

std::string logDate(Days day) {
  const std::chrono::year_month_day date(day);
  return twoDigits(static_cast<int>(unsigned(date.month()))) + "/" +
         twoDigits(static_cast<int>(unsigned(date.day()))) + "/" +
         twoDigits(static_cast<int>(date.year()) % 100);
}

std::string logTime(int minute) {
  minute %= 1440;
  return twoDigits(minute / 60) + ":" + twoDigits(minute % 60);
}

std::string fileName(Random& random) {
  const std::size_t name = random.below(27000);
  const std::size_t type = random.below(std::size(kFileTypes));
  return upperCased(word(name, 3)).substr(0, 8) + kFileTypes[type];
}

// A line of none of the kinds the program counts.
std::string otherLine(Random& random) {
  switch (random.below(5)) {
    case 0:
      return "Connected at " + std::to_string(2400 * (1 + random.below(12))) +
             " baud";
    case 1: {
      const std::size_t messages = random.below(80);
      const std::size_t area = random.below(std::size(kAreas));
      return "Read " + std::to_string(messages) + " messages in " +
             kAreas[area];
    }
    case 2:
      return std::string("Opened door ") +
             kDoors[random.below(std::size(kDoors))];
    case 3:
      return "Time left: " + std::to_string(5 + random.below(55)) + " minutes";
    default:
      return "Paged the sysop";
  }
}

// Writes the caller log's lines, each ended by CR LF, and counts them.
class LogWriter {
 public:
  explicit LogWriter(const std::string& path) : out_(path, std::ios::binary) {
    if (!out_) throw std::runtime_error("cannot write " + path);
  }
  void line(const std::string& text) {
    out_ << text << "\r\n";
    ++lines_;
    bytes_ += text.size() + 2;
  }
  std::uint64_t lines() const { return lines_; }
  std::uint64_t bytes() const { return bytes_; }

 private:
  std::ofstream out_;
  std::uint64_t lines_ = 0;
  std::uint64_t bytes_ = 0;
};

// One call from logon to logoff, followed by a separator line.
void writeCall(LogWriter& log, const std::string& name, Days day,
               int logonMinute, Random& random) {
  const std::string date = logDate(day);
  log.line(name + " logged on at " + date + " " + logTime(logonMinute));
  if (random.chance(40)) {
    for (int n = 1 + random.count(300); n > 0; --n) {
      log.line("Incorrect password attempt");
    }
  }
  if (random.chance(10)) log.line("NEW USER added");
  for (int n = random.count(600); n > 0; --n) log.line(otherLine(random));
  for (int n = random.count(600); n > 0; --n) {
    log.line("Downloaded file: " + fileName(random));
  }
  for (int n = random.count(230); n > 0; --n) {
    log.line("Uploaded file: " + fileName(random));
  }
  for (int n = random.count(450); n > 0; --n) {
    log.line(random.chance(700) ? "Entered message to All"
                                : "Entered message to Sysop");
  }
  const bool dropped = random.chance(40);
  if (dropped) log.line("Loss of carrier detected");
  if (!dropped || random.chance(500)) {
    const int minutes = 1 + static_cast<int>(random.below(60));
    log.line(name + " logged off at " + date + " " +
             logTime(logonMinute + minutes));
  }
  log.line(std::string(40, '*'));
}

// How the calls of the log are ordered.
enum class Order {
  kDate,    // by date, today's calls at the end
  kRandom,  // earlier calls on days drawn at random, today's among them
};

constexpr std::uint64_t kAfterAll = ~std::uint64_t{0};

// The places among `calls` earlier calls before which today's calls stand:
// all at the end in date order, else drawn at random, in order, with the
// last of today's calls after every earlier one.
std::vector<std::uint64_t> todaysPlaces(Order order, std::uint64_t calls,
                                        std::uint64_t seed) {
  std::vector<std::uint64_t> places(kTodaysCalls, kAfterAll);
  if (order == Order::kRandom) {
    Random placing(seed * 3 + 3);
    for (std::size_t i = 0; i + 1 < places.size(); ++i) {
      places[i] = placing.below(calls);
    }
    std::sort(places.begin(), places.end());
  }
  return places;
}

// Years of calls up to yesterday, and today's calls at the end or among
// them.
void writeCallerLog(const std::string& path, const std::vector<User>& users,
                    Days today, int scale, Order order, std::uint64_t seed) {
  LogWriter log(path);
  Random history(seed * 3 + 1);
  Random todays(seed * 3 + 2);
  Random dating(seed * 3 + 4);
  const int callsPerDay = kCallsPerDayPerScale * scale;
  const std::uint64_t calls = std::max(kLinesPerScale * 10 / kTenthLinesPerCall,
                                       kBytesPerScale / kBytesPerCall) *
                              scale;
  const std::uint64_t days = calls / callsPerDay + 1;
  const Days firstDay = today - std::chrono::days(days);
  const std::vector<std::uint64_t> places = todaysPlaces(order, calls, seed);
  std::size_t todaysWritten = 0;
  // What today's calls added to the log: the earlier calls make up the
  // size of the log on their own, so both orders hold the same calls.
  std::uint64_t todaysLines = 0;
  std::uint64_t todaysBytes = 0;
  const auto writeTodaysCallsBefore = [&](std::uint64_t call) {
    for (; todaysWritten < places.size() && places[todaysWritten] <= call;
         ++todaysWritten) {
      const std::uint64_t lines = log.lines();
      const std::uint64_t bytes = log.bytes();
      const int minute = static_cast<int>(todaysWritten) * 1440 / kTodaysCalls;
      writeCall(log, callerName(users, todays), today, minute, todays);
      todaysLines += log.lines() - lines;
      todaysBytes += log.bytes() - bytes;
    }
  };
  for (std::uint64_t call = 0;
       log.lines() - todaysLines < kLinesPerScale * scale ||
       log.bytes() - todaysBytes < kBytesPerScale * scale;
       ++call) {
    writeTodaysCallsBefore(call);
    const Days day =
        order == Order::kRandom
            ? firstDay + std::chrono::days(dating.below(days))
            : std::min(firstDay + std::chrono::days(call / callsPerDay),
                       today - std::chrono::days(1));
    const int minute =
        static_cast<int>(call % callsPerDay) * 1440 / callsPerDay;
    writeCall(log, callerName(users, history), day, minute, history);
  }
  writeTodaysCallsBefore(kAfterAll);
  std::cout << path << ": " << log.lines() << " lines, " << log.bytes()
            << " bytes, " << kTodaysCalls << " calls today\n";
}

void writeUserFile(const std::string& path, const std::vector<User>& users,
                   Random& random) {
  std::ofstream out(path, std::ios::binary);
  for (const User& user : users) out << userRecord(user, random);
  if (!out) throw std::runtime_error("cannot write " + path);
}

void writeSettings(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (const char* line :
       {"Vextrel settings of the benchmark board", "", "", "", "TODAY",
        "Today on the benchmark board", "Press Enter to continue", "50", "0"}) {
    out << line << "\r\n";
  }
  if (!out) throw std::runtime_error("cannot write " + path);
}

Days clockToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Days(std::chrono::year(local.tm_year + 1900) /
              std::chrono::month(unsigned(local.tm_mon + 1)) /
              std::chrono::day(unsigned(local.tm_mday)));
}

Days parseDay(const std::string& text) {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  if (std::sscanf(text.c_str(), "%d-%u-%u", &year, &month, &day) != 3) {
    throw std::runtime_error("--today wants YYYY-MM-DD, not " + text);
  }
  return Days(std::chrono::year(year) / month / day);
}

Order parseOrder(const std::string& text) {
  if (text == "date") return Order::kDate;
  if (text == "random") return Order::kRandom;
  throw std::runtime_error("--order wants date or random, not " + text);
}

struct Options {
  std::string directory;
  std::uint64_t seed = 1;
  int scale = 1;
  Days today = clockToday();
  Order order = Order::kDate;
};

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seed" && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--scale" && hasValue) {
      options.scale = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--today" && hasValue) {
      options.today = parseDay(argv[++i]);
    } else if (arg == "--order" && hasValue) {
      options.order = parseOrder(argv[++i]);
    } else if (options.directory.empty() && !arg.starts_with("--")) {
      options.directory = arg;
    } else {
      throw std::runtime_error("unknown argument " + std::string(arg));
    }
  }
  if (options.directory.empty()) {
    throw std::runtime_error(
        "usage: make_board DIRECTORY [--seed N] [--scale N] "
        "[--today YYYY-MM-DD] [--order date|random]");
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = parseOptions(argc, argv);
    Random random(options.seed * 3);
    const std::vector<User> users = makeUsers(random);
    const std::string dir = options.directory + "/";
    writeUserFile(dir + "USERS.DAT", users, random);
    writeSettings(dir + "VEXTRL.CFG");
    writeCallerLog(dir + "CALLERS.LOG", users, options.today, options.scale,
                   options.order, options.seed);
  } catch (const std::exception& error) {
    std::cerr << "make_board: " << error.what() << "\n";
    return 2;
  }
  return 0;
}
