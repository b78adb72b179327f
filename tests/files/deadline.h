// A bound on how long a test may wait on a file: a read or write that blocks
// (on a pipe, say) ends the test program with a message instead of hanging.
#pragma once

#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace quorvel::testing {

class TDeadline {
 public:
  explicit TDeadline(unsigned seconds) {
    std::signal(SIGALRM, [](int) {
      static const char message[] = "\nA file operation blocked past its deadline\n";
      [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
      std::_Exit(1);
    });
    ::alarm(seconds);
  }
  ~TDeadline() { ::alarm(0); }
  TDeadline(const TDeadline&) = delete;
  TDeadline& operator=(const TDeadline&) = delete;
};

}  // namespace quorvel::testing
