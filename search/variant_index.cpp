#include "search/variant_index.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>

#include "dictionary/UDict.h"
#include "search/variant_search.h"

namespace quorvel {
namespace {

inline char CapitalOf(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

// splitmix64: cheap, well mixed and the same on every run.
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

}  // namespace

TWordsOfOneLength::TWordsOfOneLength(std::size_t length)
    : length_(length), slots_(64), alphabets_(length), seen_(length * 256) {
  keys_.resize(length * 256);
  std::uint64_t state = 0x5155'4F52'5645'4C00u;
  for (std::uint64_t& key : keys_) key = NextRandom(state);
}

std::uint64_t TWordsOfOneLength::Hash(std::string_view capitals) const {
  std::uint64_t hash = 0;
  for (std::size_t i = 0; i < length_; ++i) hash ^= Key(i, static_cast<unsigned char>(capitals[i]));
  return hash;
}

template <class Equal>
std::size_t TWordsOfOneLength::Find(std::uint64_t hash, Equal equal) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const TSlot& slot = slots_[at];
    if (slot.id == kEmpty || (slot.hash == hash && equal(Capitals(slot.id)))) return at;
  }
}

void TWordsOfOneLength::Grow() {
  std::vector<TSlot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.id == kEmpty) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].id != kEmpty) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

std::uint32_t TWordsOfOneLength::Add(std::string_view word) {
  std::string capitals(word);
  for (char& c : capitals) c = CapitalOf(c);
  const std::uint64_t hash = Hash(capitals);
  std::size_t at = Find(hash, [&](std::string_view other) { return other == capitals; });
  if (slots_[at].id != kEmpty) return slots_[at].id;

  const auto id = static_cast<std::uint32_t>(hashes_.size());
  text_ += capitals;
  hashes_.push_back(hash);
  for (std::size_t i = 0; i < length_; ++i) {
    const auto c = static_cast<unsigned char>(capitals[i]);
    if (!seen_[i * 256 + c]) {
      seen_[i * 256 + c] = true;
      alphabets_[i] += static_cast<char>(c);
    }
  }
  // Growing moves every slot, so the empty one is looked for again.
  if (hashes_.size() * 2 > slots_.size()) {
    Grow();
    at = Find(hash, [](std::string_view) { return false; });
  }
  slots_[at] = {hash, id};
  return id;
}

void TWordsOfOneLength::AppendVariants(std::string_view capitals,
                                       std::vector<std::uint32_t>& ids) const {
  const std::uint64_t hash = Hash(capitals);
  for (std::size_t i = 0; i < length_; ++i) {
    const auto own = static_cast<unsigned char>(capitals[i]);
    const std::uint64_t blanked = hash ^ Key(i, own);
    for (const char other : alphabets_[i]) {
      const auto c = static_cast<unsigned char>(other);
      if (c == own) continue;
      // A word with the same hash is the variant when it agrees everywhere
      // but at i, where it has `other`.
      const TSlot& slot = slots_[Find(blanked ^ Key(i, c), [&](std::string_view word) {
        return word[i] == other && word.substr(0, i) == capitals.substr(0, i) &&
               word.substr(i + 1) == capitals.substr(i + 1);
      })];
      if (slot.id != kEmpty) ids.push_back(slot.id);
    }
  }
}

namespace {

// The words of one length that a range gave, in dictionary order: a
// dictionary may hold the same capitals more than once, and the single
// search lists each, so every position is kept with the id it got.
struct TRangeWords {
  explicit TRangeWords(std::size_t length) : words(length) {}

  // The positions of each id, ids in order: those of id k are
  // positions[start[k], start[k + 1]). Made once every word is added.
  void IndexPositions() {
    start.assign(words.Count() + 1, 0);
    for (const std::uint32_t id : idAt) ++start[id + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    positions.resize(idAt.size());
    for (std::uint32_t at = 0; at < idAt.size(); ++at) positions[next[idAt[at]]++] = at;
  }

  TWordsOfOneLength words;
  std::vector<std::uint32_t> idAt;
  std::vector<std::uint32_t> start;
  std::vector<std::uint32_t> positions;
};

}  // namespace

std::vector<std::vector<std::string>> FindOneLetterVariantsOfEach(
    TDic& dic, const std::vector<std::string>& bases) {
  std::vector<std::vector<std::string>> results(bases.size());
  std::map<std::size_t, std::unique_ptr<TRangeWords>> lengths;
  for (const std::string& base : bases) {
    if (!base.empty() && base.size() <= 255) {
      std::unique_ptr<TRangeWords>& length = lengths[base.size()];
      if (!length) length = std::make_unique<TRangeWords>(base.size());
    }
  }
  if (lengths.empty()) return results;

  dic.BeginRange('a', static_cast<std::uint8_t>(lengths.begin()->first), 'z',
                 static_cast<std::uint8_t>(lengths.rbegin()->first));
  for (std::string word; dic.NextWord(word);) {
    const auto found = lengths.find(word.size());
    if (found != lengths.end()) found->second->idAt.push_back(found->second->words.Add(word));
  }
  for (auto& [length, words] : lengths) words->IndexPositions();

  std::vector<std::uint32_t> ids;
  std::vector<std::uint32_t> positions;
  for (std::size_t b = 0; b < bases.size(); ++b) {
    const auto found = lengths.find(bases[b].size());
    if (found == lengths.end()) continue;
    const TRangeWords& range = *found->second;
    ids.clear();
    range.words.AppendVariants(Capitalise(bases[b]), ids);
    positions.clear();
    for (const std::uint32_t id : ids) {
      positions.insert(positions.end(), range.positions.begin() + range.start[id],
                       range.positions.begin() + range.start[id + 1]);
    }
    std::sort(positions.begin(), positions.end());
    for (const std::uint32_t at : positions) {
      results[b].emplace_back(range.words.Capitals(range.idAt[at]));
    }
  }
  return results;
}

}  // namespace quorvel
