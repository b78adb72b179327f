/*
 * Keeps three things in step: the changeable Entries, the immutable store made from them and the
 * cursor that walks that store. Code that needs the store or the walk goes through EnsureStore
 * first, which compares stamps and remakes the store when Entries have changed. The letter index
 * is refreshed separately, by RebuildIndex, when a range between two letters begins while
 * IndexStale is set.
 */
#include "dictionary/dictionary.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/letters.h"

namespace quorvel {

// The cursor keeps the address of LetterIndex, which is all it needs of the
// field before the walk begins.
TDic::TDic() : store_(std::make_shared<const TWordStore>()), cursor_(*store_, LetterIndex) {
  EnsureStore();
}

TDic::TDic(std::string programDir, TConfiguration configuration)
    : store_(std::make_shared<const TWordStore>()),
      cursor_(*store_, LetterIndex),
      ProgramDir(std::move(programDir)) {
  EnsureStore();
  if (ProgramDir.empty() || ProgramDir.back() != '/') ProgramDir.push_back('/');
  if (configuration == TConfiguration::Read) ReadConfiguration();
}

void TDic::EnsureStore() {
  if (store_->Entries().Stamp() == Entries.Stamp()) return;
  // The assignment may free the old store while the cursor still refers to it, so the cursor must
  // be moved over before anything walks on. A caller holding the old store through SharedStore
  // keeps it unchanged.
  store_ = std::make_shared<const TWordStore>(Entries);
  cursor_.Over(*store_);
}

const TWordStore& TDic::Store() {
  EnsureStore();
  return *store_;
}

std::shared_ptr<const TWordStore> TDic::SharedStore() {
  EnsureStore();
  return store_;
}

void TDic::Replace(TWordStore store) {
  store_ = std::make_shared<const TWordStore>(TWordStore::WithEntries(std::move(store)));
  cursor_.Over(*store_);
  Entries = store_->Entries();
  // Comes last because it copies the index and longest word from the store just put in place.
  RebuildIndex();
}

void TDic::RebuildIndex() {
  EnsureStore();
  LetterIndex = store_->LetterIndex();
  // Limits the length before narrowing it: 3,000,000,000 becomes 2,147,483,647 instead of a
  // negative number.
  LongestWord = static_cast<std::int32_t>(
      std::min<std::size_t>(store_->LongestWord(), std::numeric_limits<std::int32_t>::max()));
  IndexStale = false;
}

void TDic::BeginRange(char firstLetter, std::uint8_t minLength, char lastLetter,
                      std::uint8_t maxLength) {
  StartRange(firstLetter, minLength, lastLetter, maxLength);
}

void TDic::BeginRangeAnyLength(char firstLetter, std::uint8_t minLength, char lastLetter) {
  StartRange(firstLetter, minLength, lastLetter, SIZE_MAX);
}

// A rejected range rebuilds nothing.
void TDic::StartRange(char firstLetter, std::size_t minLength, char lastLetter,
                      std::size_t maxLength) {
  EnsureStore();
  if (IndexStale && IsLetter(firstLetter) && IsLetter(lastLetter)) RebuildIndex();
  cursor_.BeginRange(firstLetter, minLength, lastLetter, maxLength);
}

bool TDic::NextWord(std::string& word) {
  bool mark40, mark20, mark10;
  return NextWord(word, mark40, mark20, mark10);
}

bool TDic::NextWord(std::string& word, bool& mark40, bool& mark20, bool& mark10) {
  EnsureStore();
  return cursor_.NextWord(word, mark40, mark20, mark10);
}

void TDic::FinishRange() {
  EnsureStore();
  cursor_.FinishRange();
}

}  // namespace quorvel
