// Plain functions of the dictionary files.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Takes the next word (a run of the letters a to z) of a plain text line,
// starting at 1-based position `position`. Returns the word and moves
// `position` past the separator that ended it; returns "" and sets
// `position` to 0 when no letter is left. An empty line or a position of 0
// returns "" and leaves `position` unchanged.
std::string ScanWord(std::string_view line, std::size_t& position);

}  // namespace quorvel
