// The fuzzers' check: a condition that must hold, or the run stops at once
// with the input that broke it. Needs no test framework.
#pragma once

namespace quorvel::testing {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace quorvel::testing
