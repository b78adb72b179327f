// Checks the range iteration against the loop it stands for, on arbitrary
// entries: a literal sequential unpacking of one entry after another,
// written here from the contract in dictionary.h, is compared with NextWord
// at every call (result, word, Position, CurrentWord, PreviousWord, marks),
// with the fields moved between calls as a caller may. Then FinishRange must
// leave the fields a NextWord loop leaves, after the same moves, and the
// store's scan of the range hand out the words of that loop.
//
// Input: 8 bytes of parameters (first and last letter, length bounds, how
// the index is built, a seed for the moves), then the entries, one per line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/UDict.h"
#include "tests/support/check.h"

namespace quorvel {
namespace {

using testing::Check;

// The iteration as the fields and DecodeEntry spell it out.
struct TReference {
  bool open = false;
  std::size_t minLength = 0, maxLength = 0;
  std::int32_t position = -1;
  char last = 0;
  std::string current, previous;
  bool mark40 = false, mark20 = false, mark10 = false;

  bool Next(const TDic& dic, std::string& word) {
    const auto count = static_cast<std::int32_t>(dic.Entries.size());
    const auto lastLetter = static_cast<unsigned char>(last);
    for (;;) {
      std::swap(previous, current);
      current.clear();
      if (!open || !IsLowercaseLetter(lastLetter)) {
        if (position < std::numeric_limits<std::int32_t>::max()) ++position;
        return false;
      }
      position = std::max(position, -1) + 1;
      const std::int32_t end =
          std::clamp(lastLetter < 'z' ? dic.LetterIndex[lastLetter - 'a' + 1] : count, 0, count);
      if (position >= end) return false;
      const TDecodedEntry decoded =
          DecodeEntry(previous, dic.Entries[static_cast<std::size_t>(position)]);
      current = decoded.word;
      mark40 = decoded.mark40;
      mark20 = decoded.mark20;
      mark10 = decoded.mark10;
      if (current.empty()) continue;
      // A word beyond z (a byte of 0x80 or above first) lies in a range
      // that ends at z, and ends no range.
      const int slot = InitialSlot(static_cast<unsigned char>(current[0]));
      if (slot < 0 || (slot == kBeyondZSlot && lastLetter != 'z')) continue;
      if (slot != kBeyondZSlot && static_cast<unsigned char>(current[0]) > lastLetter) {
        return false;
      }
      if (current.size() >= minLength && current.size() <= maxLength) {
        word = current;
        return true;
      }
    }
  }
};

// A small generator, so that the moves follow from the input alone.
struct TMoves {
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

// Moves a field of both, now and then, as a caller may between calls.
void Move(TMoves& moves, TDic& dic, TReference& reference) {
  const std::uint32_t roll = moves.Next();
  const auto count = static_cast<std::int32_t>(dic.Entries.size());
  switch (roll % 16) {
    case 0:
      dic.LastLetter = reference.last = static_cast<char>('a' + (roll >> 4) % 27);
      break;
    case 1:
      dic.Position = reference.position = static_cast<std::int32_t>((roll >> 4) % (count + 4)) - 2;
      break;
    case 2:
      dic.CurrentWord = reference.current =
          std::string("abcdefghijklmnopq").substr(0, (roll >> 4) % 18);
      break;
    default:
      break;
  }
}

void Begin(TDic& dic, TReference& reference, char first, std::uint8_t minLength, char last,
           std::uint8_t maxLength, bool anyLength) {
  if (anyLength) {
    dic.BeginRangeAnyLength(first, minLength, last);
  } else {
    dic.BeginRange(first, minLength, last, maxLength);
  }
  if (!IsLetter(first) || !IsLetter(last)) {
    reference.open = false;
    reference.position = dic.Position;
    return;
  }
  reference = TReference{};
  reference.open = true;
  reference.minLength = minLength;
  reference.maxLength = anyLength ? SIZE_MAX : maxLength;
  reference.last = dic.LastLetter;
  reference.position = dic.Position;
}

void CheckFields(const TDic& dic, const TReference& reference) {
  Check(dic.Position == reference.position);
  Check(dic.CurrentWord == reference.current);
  Check(dic.PreviousWord == reference.previous);
}

}  // namespace
}  // namespace quorvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  if (size < 8) return 0;
  const char first = static_cast<char>(data[0]);
  const char last = static_cast<char>(data[1]);
  const std::uint8_t minLength = data[2] % 24;
  const std::uint8_t maxLength = data[3] % 24;
  const unsigned build = data[4];
  TMoves moves{static_cast<std::uint32_t>(data[5] | data[6] << 8 | data[7] << 16)};

  std::vector<std::string> entries;
  std::string_view rest(reinterpret_cast<const char*>(data + 8), size - 8);
  for (std::size_t at = 0; at <= rest.size();) {
    const std::size_t end = std::min(rest.find('\n', at), rest.size());
    entries.emplace_back(rest.substr(at, end - at));
    at = end + 1;
  }

  // The index built over all the entries, over the first half only (the
  // rest added after it, so that it is stale), or by the first range.
  TDic dic;
  const std::size_t indexed = build % 3 == 1 ? entries.size() / 2 : entries.size();
  for (std::size_t i = 0; i < indexed; ++i) dic.Entries.Add(entries[i]);
  if (build % 3 != 2) dic.RebuildIndex();
  for (std::size_t i = indexed; i < entries.size(); ++i) dic.Entries.Add(entries[i]);
  const bool anyLength = (build & 4) != 0;
  const bool move = (build & 8) != 0;

  TReference reference;
  Begin(dic, reference, first, minLength, last, maxLength, anyLength);
  const std::size_t calls = 2 * entries.size() + 4;
  for (std::size_t call = 0; call < calls; ++call) {
    std::string word = "untouched", expected = "untouched";
    bool mark40 = true, mark20 = false, mark10 = true;
    reference.mark40 = mark40, reference.mark20 = mark20, reference.mark10 = mark10;
    const bool more = dic.NextWord(word, mark40, mark20, mark10);
    Check(more == reference.Next(dic, expected));
    Check(word == expected);
    Check(mark40 == reference.mark40 && mark20 == reference.mark20 && mark10 == reference.mark10);
    CheckFields(dic, reference);
    if (move) Move(moves, dic, reference);
  }

  // FinishRange against the NextWord loop, after the same moves.
  struct TOutcome {
    std::vector<std::string> words;
    std::int32_t position;
    std::string current, previous;
  };
  const auto run = [&](bool finish, bool moved) {
    TOutcome outcome;
    TReference ignored;
    // A rejected range leaves the words as they were: both runs start alike.
    dic.CurrentWord = "start";
    dic.PreviousWord.clear();
    Begin(dic, ignored, first, minLength, last, maxLength, anyLength);
    TMoves again{moves.state};
    if (moved) Move(again, dic, ignored);
    if (finish) {
      dic.FinishRange();
    } else {
      for (std::string word; dic.NextWord(word);) outcome.words.push_back(word);
    }
    outcome.position = dic.Position;
    outcome.current = dic.CurrentWord;
    outcome.previous = dic.PreviousWord;
    return outcome;
  };
  const TOutcome finished = run(true, move);
  const TOutcome looped = run(false, move);
  Check(finished.position == looped.position && finished.current == looped.current &&
        finished.previous == looped.previous);

  // The store's scan against a loop that nothing moved, where the store
  // and the dictionary agree on the index (a stale one makes them differ).
  if (dic.Store().LetterIndex() == dic.LetterIndex) {
    const TOutcome plain = run(false, false);
    std::vector<std::string> scanned;
    dic.Store().Scan(dic.Range(), [&](std::string_view word) { scanned.emplace_back(word); });
    Check(scanned == plain.words);
  }
  return 0;
}
