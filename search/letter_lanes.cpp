/*
 * Gives the letters of a phrase numbered lanes and counts the letters of other text in them. The
 * constructor fixes the keys, and LaneOf, which both counting methods go through, depends on their
 * staying sorted. Initials and Bytes go the other way, from the filled lanes to the first letters
 * and the bytes that a fitting word may have, so that other words can be ruled out before they are
 * cut into letters.
 */
#include "search/letter_lanes.h"

#include <algorithm>
#include <string>

#include "engine/word_store.h"

namespace quorvel {
namespace {

// Calls `visit` with the key of each letter of `text` (NFC), passing over
// every character that is no letter: of UTF-8 text its letters, of any
// other only a to z.
template <typename TVisit>
void ForEachLetterKey(std::string_view text, bool fold, TVisit visit) {
  if (IsAscii(text) || !IsUtf8(text)) {
    for (const char c : text) {
      if (LetterNumber(c) >= 0) visit(static_cast<TLetterKey>(LowercaseOf(c)));
    }
    return;
  }
  const std::string normal = NormalisedWord(text);
  for (std::size_t at = 0; at < normal.size();) {
    const std::size_t length = LetterLength(normal, at);
    const std::string_view letter = std::string_view(normal).substr(at, length);
    at += length;
    char32_t c;
    DecodeCharacter(letter, 0, c);
    // The first code point alone decides whether this is a letter, but the key is made from the
    // letter with its marks.
    if (letter.size() == 1 ? LetterNumber(letter[0]) < 0 : !IsUnicodeLetter(c)) continue;
    visit(LetterKey(letter, fold));
  }
}

}  // namespace

TLaneAlphabet::TLaneAlphabet(std::string_view phrase, bool fold) : fold_(fold) {
  ForEachLetterKey(phrase, fold, [this](TLetterKey key) { keys_.push_back(key); });
  std::sort(keys_.begin(), keys_.end());
  keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
  // The keys are sorted, so the last one tells whether all are ASCII. Lanes are then letter
  // numbers rather than places in keys_: "noon" fills lanes 13 and 14, not 0 and 1.
  aToZ_ = !fold && (keys_.empty() || keys_.back() < 0x80);
}

int TLaneAlphabet::LaneOf(TLetterKey key) const {
  if (aToZ_) return key >= 'a' && key <= 'z' ? static_cast<int>(key - 'a') : -1;
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
  return at != keys_.end() && *at == key ? static_cast<int>(at - keys_.begin()) : -1;
}

bool TLaneAlphabet::CountText(std::string_view text, TLanes& lanes, std::size_t& letters) const {
  lanes = {};
  letters = 0;
  bool fits = true;
  ForEachLetterKey(text, fold_, [&](TLetterKey key) {
    ++letters;
    const int lane = LaneOf(key);
    // A letter without a lane, or the 128th of one lane, is left out of `lanes` but the count goes
    // on, so after false `letters` is still the full number while `lanes` is incomplete.
    if (lane < 0 || lane >= static_cast<int>(kLanes) || lanes.Count(lane) >= 127) {
      fits = false;
    } else {
      lanes.Add(static_cast<std::size_t>(lane));
    }
  });
  return fits;
}

// The outputs hold good only after true: a letter without a lane ends the count with `lanes` and
// `mask` half filled and `letters` untouched.
bool TLaneAlphabet::CountLetters(std::string_view word, std::size_t most, TLanes& lanes,
                                 std::uint32_t& mask, std::size_t& letters) const {
  TWordLetters cut;
  if (word.empty() || !CutIntoLetters(word, fold_, most, cut)) return false;
  lanes = {};
  mask = 0;
  for (std::size_t i = 0; i < cut.size; ++i) {
    const int lane = LaneOf(cut.keys[i]);
    if (lane < 0 || lane >= static_cast<int>(kLanes)) return false;
    lanes.Add(static_cast<std::size_t>(lane));
    mask |= std::uint32_t{1} << lane;
  }
  letters = cut.size;
  return true;
}

std::uint32_t TLaneAlphabet::Initials(const TLanes& lanes) const {
  if (aToZ_) return lanes.Mask();
  // Under fold_ a plain key can also stand for letters beyond z, so their bit is set whatever the
  // lanes hold.
  std::uint32_t initials = fold_ ? kInitialsBeyondZ : 0;
  for (std::size_t i = 0; i < keys_.size() && i < kLanes; ++i) {
    if (lanes.Count(static_cast<int>(i)) == 0) continue;
    if (keys_[i] < 0x80) {
      initials |= std::uint32_t{1} << (keys_[i] - 'a');
    } else {
      initials |= kInitialsBeyondZ;
    }
  }
  return initials;
}

TLetterSet TLaneAlphabet::Bytes(const TLanes& lanes) const {
  if (aToZ_) return TLetterSet(lanes.Mask());
  std::uint32_t ascii = 0;
  bool beyondAscii = fold_;
  for (std::size_t i = 0; i < keys_.size() && i < kLanes; ++i) {
    if (lanes.Count(static_cast<int>(i)) == 0) continue;
    if (keys_[i] < 0x80) {
      ascii |= std::uint32_t{1} << (keys_[i] - 'a');
      continue;
    }
    beyondAscii = true;
    // A word that is not NFC spells the letter as its base letter and marks.
    std::string letter;
    // A key past the last code point leaves `letter` empty and the base 0, which lets in every
    // ASCII letter below: the set may be too wide, but must not shut out a word that fits. For é
    // the base is e, so e is let in beside the bytes beyond ASCII.
    if (keys_[i] < 0x110000) AppendCharacter(letter, keys_[i]);
    const char32_t base = letter.empty() ? 0 : BaseLetterOf(letter);
    ascii |= base >= 'a' && base <= 'z' ? std::uint32_t{1} << (base - 'a') : kEveryLetter;
  }
  return TLetterSet(ascii, beyondAscii);
}

}  // namespace quorvel
