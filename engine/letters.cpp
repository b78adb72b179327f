#include "engine/letters.h"

namespace quorvel {

std::string Capitalise(std::string_view text) {
  std::string capitals(text);
  for (char& c : capitals) c = CapitalOf(c);
  return capitals;
}

std::string Lowercase(std::string_view text) {
  std::string lowercase(text);
  for (char& c : lowercase) c = LowercaseOf(c);
  return lowercase;
}

}  // namespace quorvel
