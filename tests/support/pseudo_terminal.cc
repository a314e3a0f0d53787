/*
 * Opens a pseudo-terminal pair and holds both descriptors until destruction. Keys written to the
 * user's side arrive as the program's input, and what the program prints is read back from that
 * same side.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace vextrel::testing {

PseudoTerminal::PseudoTerminal() {
  user_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (user_ < 0 || grantpt(user_) != 0 || unlockpt(user_) != 0) return;
  // Opened last, so program_ stays -1 when an earlier step fails and ready() needs to test nothing
  // else.
  program_ = open(ptsname(user_), O_RDWR | O_NOCTTY);
}

PseudoTerminal::~PseudoTerminal() {
  if (program_ >= 0) close(program_);
  if (user_ >= 0) close(user_);
}

void PseudoTerminal::type(std::string_view keys) const {
  EXPECT_EQ(::write(user_, keys.data(), keys.size()),
            static_cast<ssize_t>(keys.size()));
}

std::string PseudoTerminal::screen(int waitMs) const {
  std::string shown;
  pollfd ready{user_, POLLIN, 0};
  while (poll(&ready, 1, shown.empty() ? waitMs : 50) > 0) {
    char buffer[256];
    const ssize_t got = read(user_, buffer, sizeof buffer);
    if (got <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  return shown;
}

}  // namespace vextrel::testing
