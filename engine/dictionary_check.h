// What `quorvel-cli check` reports: a dictionary file's format and, for a
// packed file, each place where it breaks what the iteration assumes of its
// entries. Plain functions of the file's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_format.h"
#include "engine/plain_text.h"

namespace quorvel {

struct TDictionaryFault {
  std::size_t line = 0;  // 1-based, by the packed file's line rules
  std::string text;
};

struct TDictionaryCheck {
  TFileFormat format = TFileFormat::Plain;
  // The words the dictionary holds once loaded: its entries when packed, its
  // distinct words when plain text; 0 for UTF-16 and UTF-32.
  std::size_t words = 0;
  std::vector<TDictionaryFault> faults;  // the first of them, in file order
  std::size_t faultCount = 0;            // all of them
  // For plain text: whether its words are ASCII, UTF-8 or, in a text that
  // is not UTF-8, the letters a to z alone.
  TPlainTextLetters letters = TPlainTextLetters::Ascii;
};

// Checks the dictionary file whose whole contents are `bytes`, keeping the
// first `kept` faults. A packed file is read by the loader's rules (CR LF,
// CR or LF ends a line; NUL ends the text) and unpacked entry by entry as the
// iteration unpacks it, and each of these is a fault of its line:
// - an empty line, or a line whose first byte lacks bit 7: no flag byte;
// - a first entry whose shared count is above 0;
// - a shared count larger than the previous word's length;
// - a word that is empty or does not begin with a letter (a to z, or one of
//   UTF-8 beyond them);
// - an initial that comes before the previous word's (out of the a-to-z
//   grouping, after which the initials beyond z come);
// - in a file where some word holds UTF-8 beyond ASCII, a word that is not
//   UTF-8;
// - a word equal to the one before, or one that comes before it;
// - a NUL byte, after which nothing is read.
// Plain text is counted, not checked: any text is a plain text.
TDictionaryCheck CheckDictionary(std::string_view bytes, std::size_t kept = 20);

}  // namespace quorvel
