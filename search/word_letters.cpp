#include "search/word_letters.h"

#include <algorithm>

namespace quorvel {
namespace {

// Above every code point: the keys of letters of several characters.
constexpr TLetterKey kSeveralCharacters = 0x110000;

}  // namespace

TLetterKey LetterKey(std::string_view letter, bool fold) {
  if (letter.size() == 1) return static_cast<TLetterKey>(LowercaseOf(letter[0]));
  if (fold) return BaseLetterOf(letter);
  char32_t c;
  if (DecodeCharacter(letter, 0, c) == letter.size()) return SimpleLowercaseOf(c);
  // A letter with marks: one character when NFC joins them (a word typed
  // in NFD, a packed file made elsewhere), else a key from its bytes.
  const std::string normal = NormalisedWord(letter);
  if (DecodeCharacter(normal, 0, c) == normal.size()) return c;
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char b : normal) hash = (hash ^ static_cast<unsigned char>(b)) * 16777619u;
  return kSeveralCharacters + (hash & 0x7FFFFFFF);
}

bool CutIntoLetters(std::string_view word, bool fold, std::size_t most, TWordLetters& letters) {
  most = std::min(most, kLongestWord);
  letters.size = 0;
  std::size_t at = 0;
  while (at < word.size()) {
    if (letters.size == most) return false;
    const auto byte = static_cast<unsigned char>(word[at]);
    std::size_t length = 1;
    TLetterKey key;
    if (byte < 0x80 && (at + 1 == word.size() || static_cast<unsigned char>(word[at + 1]) < 0x80)) {
      const int number = LetterNumber(static_cast<char>(byte));
      if (number < 0) return false;
      key = static_cast<TLetterKey>('a' + number);
    } else {
      char32_t c;
      const std::size_t characterLength = DecodeCharacter(word, at, c);
      if (byte < 0x80 ? LetterNumber(static_cast<char>(byte)) < 0
                      : characterLength == 1 || !IsUnicodeLetter(c)) {
        return false;
      }
      length = LetterLength(word, at);
      key = LetterKey(word.substr(at, length), fold);
    }
    letters.keys[letters.size] = key;
    letters.starts[letters.size] = static_cast<std::uint16_t>(at);
    ++letters.size;
    at += length;
  }
  letters.starts[letters.size] = static_cast<std::uint16_t>(at);
  return true;
}

bool SortedLetterKeys(std::string_view word, bool fold, std::size_t most,
                      std::vector<TLetterKey>& keys) {
  TWordLetters letters;
  if (!CutIntoLetters(word, fold, most, letters)) return false;
  keys.assign(letters.keys.begin(),
              letters.keys.begin() + static_cast<std::ptrdiff_t>(letters.size));
  std::sort(keys.begin(), keys.end());
  return true;
}

std::size_t KeysLacking(const std::vector<TLetterKey>& given, const std::vector<TLetterKey>& word) {
  std::size_t lacking = 0;
  std::size_t g = 0;
  for (const TLetterKey key : word) {
    while (g < given.size() && given[g] < key) ++g;
    if (g < given.size() && given[g] == key) {
      ++g;
    } else {
      ++lacking;
    }
  }
  return lacking;
}

bool KeysWithin(const std::vector<TLetterKey>& given, const std::vector<TLetterKey>& word) {
  return std::all_of(word.begin(), word.end(), [&](TLetterKey key) {
    return std::binary_search(given.begin(), given.end(), key);
  });
}

TKeyRack::TKeyRack(std::string_view text, bool foldLetters) : fold(foldLetters) {
  const std::string normal = NormalisedWord(text);
  for (std::size_t at = 0; at < normal.size();) {
    const std::size_t length = LetterLength(normal, at);
    const std::string_view letter = std::string_view(normal).substr(at, length);
    at += length;
    if (letter == "?") {
      ++blanks;
      continue;
    }
    keys.push_back(LetterKey(letter, fold));
  }
  std::sort(keys.begin(), keys.end());
  for (int b = 0; b < 256; ++b) {
    // Continuation bytes count with the byte that begins their character.
    needsBlank_[static_cast<std::size_t>(b)] = (b & 0xC0) != 0x80;
  }
  for (const TLetterKey key : keys) {
    if (key < 0x80) {
      needsBlank_[key] = 0;
      needsBlank_[static_cast<unsigned char>(CapitalOf(static_cast<char>(key)))] = 0;
    }
  }
  // A letter beyond ASCII may be one of the rack's (or fold into one): its
  // first byte tells nothing, and the cut decides.
  const bool beyondAscii = !keys.empty() && keys.back() >= 0x80;
  if (fold || beyondAscii) {
    for (int b = 0xC0; b < 256; ++b) needsBlank_[static_cast<std::size_t>(b)] = 0;
  }
}

// Most words are turned away by the first bytes that need a blank; the
// others are cut into letters on the stack, not in a vector of their own.
bool TKeyRack::Makes(std::string_view word, bool exactly) const {
  std::size_t blanksNeeded = 0;
  for (const char c : word) {
    blanksNeeded += needsBlank_[static_cast<unsigned char>(c)];
    if (blanksNeeded > blanks) return false;
  }
  TWordLetters letters;
  if (!CutIntoLetters(word, fold, Size(), letters)) return false;
  if (exactly && letters.size != Size()) return false;
  TLetterKey* const first = letters.keys.data();
  TLetterKey* const last = first + letters.size;
  std::sort(first, last);
  std::size_t lacking = 0;
  std::size_t g = 0;
  for (const TLetterKey* key = first; key != last; ++key) {
    while (g < keys.size() && keys[g] < *key) ++g;
    if (g < keys.size() && keys[g] == *key) {
      ++g;
    } else if (++lacking > blanks) {
      return false;
    }
  }
  return true;
}

}  // namespace quorvel
