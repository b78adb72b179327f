// Entries whose marks carry the words' classes, for the tests of searches
// that rank or keep to common words. Needs no test framework.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/entry_list.h"
#include "engine/packed_entry.h"

namespace quorvel::testing {

// `words` (in dictionary order) packed with their classes, 1 to 8, in the
// marks; class 8 is a word with no mark.
inline TEntryList ClassedEntries(const std::vector<std::pair<std::string, int>>& words) {
  TEntryList entries;
  std::string previous;
  for (const auto& [word, wordClass] : words) {
    const std::uint8_t marks = MarksOfClass(static_cast<TWordClass>(wordClass));
    entries.Add(EncodeEntry(previous, word, marks & kMark40, marks & kMark20, marks & kMark10));
    previous = word;
  }
  return entries;
}

}  // namespace quorvel::testing
