/*
 * Finds one-letter variants by turning the lookup round: the base words go into hash tables, one
 * per length, and the store's words stream past them in one scan. Each streamed word asks its
 * table which bases differ from it in one position, and is filed under every place those bases
 * hold in the input. A table must be filled first, then linked, then asked, because linking groups
 * only the words present at that moment. Folded or non-ASCII input, and a query with one subject,
 * go to the single-word search instead. The query functions at the end check the subjects, run
 * them and pass the answers to the sink.
 */
#include "search/variant_index.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "engine/letters.h"
#include "engine/word_store.h"
#include "search/answer_collector.h"
#include "search/query_checks.h"
#include "search/variant_search.h"

namespace quorvel {
namespace {

// splitmix64: cheap, well mixed and the same on every run.
std::uint64_t NextRandom(std::uint64_t& state) {
  // The increment is odd, so the state passes through all 64-bit values before it repeats.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// The smallest power of two of at least twice `count` slots, so that a table
// of `count` entries is at most half full.
std::size_t TableSize(std::size_t count) {
  // The size stays a power of two, which lets Find wrap with a mask. 32 entries fit in 64 slots,
  // while 33 need 128.
  std::size_t size = 64;
  while (size < 2 * count) size *= 2;
  return size;
}

}  // namespace

TWordsOfOneLength::TWordsOfOneLength(std::size_t length)
    : length_(length),
      keys_(length * 256),
      slots_(TableSize(0)),
      alphabets_(length),
      seen_(length * 256) {
  // The start is fixed, so the keys, and with them the probe order, are the same on every run.
  std::uint64_t state = 0x5155'4F52'5645'4C00u;
  for (std::uint64_t& key : keys_) key = NextRandom(state);
}

std::uint64_t TWordsOfOneLength::Hash(std::string_view capitals) const {
  std::uint64_t hash = 0;
  for (std::size_t i = 0; i < length_; ++i) hash ^= Key(i, capitals[i]);
  return hash;
}

template <class Equal>
std::size_t TWordsOfOneLength::Find(const std::vector<TSlot>& slots, std::uint64_t hash,
                                    Equal equal) {
  const std::size_t mask = slots.size() - 1;
  // The upper half of the hash picks the starting slot and the lower half is the tag kept in it,
  // so words that start close together still tend to have different tags. The loop has no other
  // end than a match or an empty slot, hence the rule that a table is never full.
  for (std::size_t at = (hash >> 32) & mask;; at = (at + 1) & mask) {
    const TSlot& slot = slots[at];
    if (slot.id == kEmpty || (slot.hash == static_cast<std::uint32_t>(hash) && equal(slot.id))) {
      return at;
    }
  }
}

void TWordsOfOneLength::Grow() {
  std::vector<TSlot> old(slots_.size() * 2);
  old.swap(slots_);
  // The ids in the old table are already distinct, so each needs only an empty slot and no words
  // are compared.
  const auto never = [](std::uint32_t) { return false; };
  for (const TSlot& slot : old) {
    // The slot holds just the lower half of the hash; the starting place needs the upper half, so
    // the full value comes from hashes_.
    if (slot.id != kEmpty) slots_[Find(slots_, hashes_[slot.id], never)] = slot;
  }
}

std::uint32_t TWordsOfOneLength::Add(std::string_view word) {
  return AddCapitals(Capitalise(word));
}

std::uint32_t TWordsOfOneLength::AddCapitals(std::string_view capitals) {
  const std::uint64_t hash = Hash(capitals);
  const auto same = [&](std::uint32_t id) { return Capitals(id) == capitals; };
  std::size_t at = Find(slots_, hash, same);
  if (slots_[at].id != kEmpty) return slots_[at].id;

  // The id is the word's index in hashes_ and its place in text_, so both must grow together.
  const auto id = static_cast<std::uint32_t>(hashes_.size());
  text_ += capitals;
  hashes_.push_back(hash);
  for (std::size_t i = 0; i < length_; ++i) {
    const std::size_t seen = i * 256 + static_cast<unsigned char>(capitals[i]);
    if (!seen_[seen]) {
      seen_[seen] = true;
      alphabets_[i] += capitals[i];
    }
  }
  // Growing moves every slot, so the empty one is looked for again.
  if (hashes_.size() * 2 > slots_.size()) {
    Grow();
    at = Find(slots_, hash, same);
  }
  slots_[at] = {static_cast<std::uint32_t>(hash), id};
  return id;
}

// A counting sort in two passes. Bucket sizes 2, 1 and 3 give starts 0, 2, 3 and 6, so the members
// of bucket 1 are the single entry at index 2.
void TWordsOfOneLength::LinkVariants() {
  // Each word and position leads to a bucket: the first pass numbers the
  // buckets and counts their members, the second places the members.
  const std::size_t entries = Count() * length_;
  bucketSlots_.assign(TableSize(entries), TSlot{});
  bucketBits_.assign(bucketSlots_.size() / 8, 0);
  std::vector<std::uint32_t> bucketOf(entries);
  std::vector<std::uint32_t> sizes;
  const auto byHashAlone = [](std::uint32_t) { return true; };  // a hash names one bucket
  for (std::uint32_t id = 0; id < Count(); ++id) {
    const std::string_view word = Capitals(id);
    for (std::size_t i = 0; i < length_; ++i) {
      // XOR with a key already in the hash takes it out again. CAT and COT without their middle
      // letter leave the same value, and so share a bucket.
      const std::uint64_t blanked = hashes_[id] ^ Key(i, word[i]);
      MarkBucket(blanked);
      // Slots are filled and never moved here, so a later search for the same hash stops at the
      // same slot, even if it shares its tag with another hash.
      TSlot& slot = bucketSlots_[Find(bucketSlots_, blanked, byHashAlone)];
      if (slot.id == kEmpty) {
        slot = {static_cast<std::uint32_t>(blanked), static_cast<std::uint32_t>(sizes.size())};
        sizes.push_back(0);
      }
      ++sizes[slot.id];
      bucketOf[std::size_t{id} * length_ + i] = slot.id;
    }
  }
  bucketStart_.assign(sizes.size() + 1, 0);
  std::partial_sum(sizes.begin(), sizes.end(), bucketStart_.begin() + 1);
  members_.resize(entries);
  // One write position per bucket, without the final end mark. Each moves forward as its bucket
  // fills.
  std::vector<std::uint32_t> next(bucketStart_.begin(), bucketStart_.end() - 1);
  for (std::size_t entry = 0; entry < entries; ++entry) {
    // Entries were numbered id * length_ + position, so dividing by the length gives back the id.
    members_[next[bucketOf[entry]]++] = static_cast<std::uint32_t>(entry / length_);
  }
}

void TWordsOfOneLength::AppendVariants(std::string_view capitals,
                                       std::vector<std::uint32_t>& ids) const {
  const std::uint64_t hash = Hash(capitals);
  // A variant differs at i, and nowhere else.
  const auto variantAt = [&](std::size_t i, std::string_view word) {
    // This also turns away the word itself, which sits in all of its own buckets. As a word can
    // differ at just one such position, no id is appended for two positions.
    return word[i] != capitals[i] && word.substr(0, i) == capitals.substr(0, i) &&
           word.substr(i + 1) == capitals.substr(i + 1);
  };
  if (!bucketSlots_.empty()) {
    const auto byHashAlone = [](std::uint32_t) { return true; };
    for (std::size_t i = 0; i < length_; ++i) {
      const std::uint64_t blanked = hash ^ Key(i, capitals[i]);
      // A clear bit proves there is no bucket; a set one may come from another hash, so the table
      // still decides.
      if (!MayHaveBucket(blanked)) continue;
      const TSlot& slot = bucketSlots_[Find(bucketSlots_, blanked, byHashAlone)];
      if (slot.id == kEmpty) continue;
      for (std::uint32_t m = bucketStart_[slot.id]; m < bucketStart_[slot.id + 1]; ++m) {
        if (variantAt(i, Capitals(members_[m]))) ids.push_back(members_[m]);
      }
    }
    return;
  }
  for (std::size_t i = 0; i < length_; ++i) {
    const std::uint64_t blanked = hash ^ Key(i, capitals[i]);
    for (const char other : alphabets_[i]) {
      if (other == capitals[i]) continue;
      // Taking out the old byte's key and putting in the other's gives the variant's full hash:
      // from CAT, position 1 and O give the hash of COT.
      const TSlot& slot = slots_[Find(slots_, blanked ^ Key(i, other), [&](std::uint32_t id) {
        return variantAt(i, Capitals(id));
      })];
      if (slot.id != kEmpty) ids.push_back(slot.id);
    }
  }
}

TWordLengths WordLengthsOf(const TWordStore& store) {
  TWordLengths lengths;
  store.Scan({'a', 'z', 1, kLongestWord},
             [&lengths](std::string_view word) { lengths.set(word.size()); });
  return lengths;
}

std::vector<std::vector<std::string>> FindOneLetterVariantsOfEach(
    const TWordStore& store, const std::vector<std::string>& bases, const TWordLengths* held,
    std::vector<std::vector<std::uint8_t>>* flags, bool fold) {
  std::vector<std::vector<std::string>> results(bases.size());
  if (flags != nullptr) flags->assign(bases.size(), {});
  // The index compares bytes, and a letter beyond ASCII takes several, so one changed letter could
  // change more than one position or the length.
  if (fold || store.HoldsBeyondAscii() ||
      !std::all_of(bases.begin(), bases.end(), [](const std::string& b) { return IsAscii(b); })) {
    for (std::size_t b = 0; b < bases.size(); ++b) {
      results[b] = FindOneLetterVariants(store, bases[b], flags ? &(*flags)[b] : nullptr, fold);
    }
    return results;
  }

  // The bases of each length, and for each distinct one (by id) the places
  // in `bases` that hold it.
  struct TBases {
    explicit TBases(std::size_t length) : words(length) {}
    TWordsOfOneLength words;
    std::vector<std::vector<std::size_t>> places;
  };
  std::map<std::size_t, TBases> lengths;
  for (std::size_t b = 0; b < bases.size(); ++b) {
    const std::size_t n = bases[b].size();
    // A base passed over here keeps its empty list in `results`, so the answers still line up with
    // `bases`.
    if (n == 0 || !FitsLongestWord(bases[b]) || (held && !held->test(n))) continue;
    TBases& same = lengths.try_emplace(n, n).first->second;
    const std::uint32_t id = same.words.Add(bases[b]);
    // Ids count up from 0, so an id equal to the size of `places` is new. The bases cat, CAT and
    // dog give places {0, 1} and {2}.
    if (id == same.places.size()) same.places.emplace_back();
    same.places[id].push_back(b);
  }
  // The range below reads the first and last entries of the map, which must therefore not be
  // empty.
  if (lengths.empty()) return results;
  for (auto& [n, same] : lengths) same.words.LinkVariants();

  // A dictionary word is a variant of exactly the bases that are variants of
  // it, and the words come in dictionary order, repeats included.
  const TWordRange range{'a', 'z', lengths.begin()->first, lengths.rbegin()->first};
  std::vector<std::uint32_t> ids;
  std::string capitals;
  store.Scan(range, [&](std::string_view word, std::uint8_t wordFlags) {
    const auto found = lengths.find(word.size());
    // The range spans the shortest to the longest base. With bases of 3 and 7 letters it also
    // brings words of 5, which have no table.
    if (found == lengths.end()) return;
    // Every word here is ASCII (the other lists took the way above).
    capitals.assign(word);
    for (char& c : capitals) c = CapitalOf(c);
    ids.clear();
    found->second.words.AppendVariants(capitals, ids);
    for (const std::uint32_t id : ids) {
      for (const std::size_t b : found->second.places[id]) {
        results[b].push_back(capitals);
        // Pushed together with the word, so that entry j of the flags belongs to entry j of the
        // results.
        if (flags != nullptr) (*flags)[b].push_back(wordFlags);
      }
    }
  });
  return results;
}

// All bases are tested for emptiness before any for length: an overlong first word and an empty
// second one report Empty with value 1.
std::optional<TQueryFault> CheckVariantsQuery(const TQuery& query) {
  const std::vector<std::string>& bases = query.Subjects();
  for (std::size_t i = 0; i < bases.size(); ++i) {
    if (bases[i].empty()) {
      return TQueryFault{.kind = TQueryFault::TKind::Empty, .field = "word", .value = i};
    }
  }
  for (std::size_t i = 0; i < bases.size(); ++i) {
    if (auto fault = LongFault("word", i, bases[i])) return fault;
  }
  return std::nullopt;
}

std::optional<TQueryFault> RunVariantsQuery(const TWordStore& store, const TQuery& query,
                                            TAnswerSink& sink) {
  const std::vector<std::string>& bases = query.Subjects();
  // One base word is one range of the store; many are read in one pass.
  const bool fold = query["fold"].flag;
  std::vector<std::vector<std::string>> found;
  std::vector<std::vector<std::uint8_t>> flags;
  if (bases.size() == 1) {
    flags.emplace_back();
    found.push_back(FindOneLetterVariants(store, bases.front(), &flags.front(), fold));
  } else {
    // The cast relies on `prepared` being null or made by PrepareVariantsStore. Null means no
    // lengths are known, and no base is passed over for its length.
    found = FindOneLetterVariantsOfEach(
        store, bases, static_cast<const TWordLengths*>(query.prepared.get()), &flags, fold);
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
    TAnswerCollector collect(sink, i);
    for (std::size_t j = 0; j < found[i].size(); ++j) collect.Add(found[i][j], flags[i][j]);
    // When Finish returns false, the remaining bases are not reported. Stopping early, like
    // finding nothing, is no fault.
    if (!collect.Finish()) break;
  }
  return std::nullopt;
}

std::shared_ptr<const void> PrepareVariantsStore(const TWordStore& store) {
  // The type is lost in the void pointer, so it must stay the one RunVariantsQuery casts back to.
  return std::make_shared<const TWordLengths>(WordLengthsOf(store));
}

}  // namespace quorvel
