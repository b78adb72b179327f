/*
 * Answers two questions about the word list, which words are common enough and how rare a line of
 * answers is, and keeps what it has worked out. The stores of common words are made one per class
 * under a lock. The index of capitals is built by the first ClassOfLine call that needs it and is
 * afterwards read without a lock. ClassOfLine splits a line at blanks and looks up the pieces
 * through ClassOfWord, which relies on that index being there.
 */
#include "finder/finder_store.h"

#include <algorithm>

#include "engine/letters.h"
#include "engine/word_classes.h"
#include "engine/word_store.h"

namespace quorvel::finder {

// hasClasses_ reads store_, not the parameter just moved from; store_ is declared first and so is
// set first.
TFinderStore::TFinderStore(std::shared_ptr<const TWordStore> store)
    : store_(std::move(store)), hasClasses_(store_->HasMarks()) {}

std::shared_ptr<const TWordStore> TFinderStore::CommonWords(TWordClass commonest) const {
  commonest = std::clamp(commonest, kCommonestClass, kRarestClass);
  const std::lock_guard<std::mutex> lock(commonLock_);
  // The lock is held while the store is made, so a second caller waits and then shares it. The
  // clamp keeps the index inside the array.
  std::shared_ptr<const TWordStore>& common = common_[commonest];
  if (!common)
    common = std::make_shared<const TWordStore>(quorvel::CommonWords(*store_, commonest));
  return common;
}

void TFinderStore::MakeIndex() const {
  TWordIndex& index = index_;
  index.starts.push_back(0);
  store_->Scan(TWordRange{}, [&](std::string_view word, std::uint8_t flags) {
    // Offsets are 32-bit, so a word that might not fit, allowing for capitals longer than itself,
    // is left out and has no class later.
    if (index.text.size() + word.size() * 2 > UINT32_MAX) return;
    index.text += Capitalise(word);
    // Each end is the next word's start: after "AB" and "CAT", starts is 0, 2, 5, and Word(1) is
    // the 3 letters from 2.
    index.starts.push_back(static_cast<std::uint32_t>(index.text.size()));
    index.classes.push_back(ClassOfFlags(flags));
  });
  index.sorted.resize(index.classes.size());
  for (std::uint32_t n = 0; n < index.sorted.size(); ++n) index.sorted[n] = n;
  const auto before = [&index](std::uint32_t a, std::uint32_t b) {
    return index.Word(a) < index.Word(b);
  };
  // A list this system packs comes sorted already.
  if (!std::is_sorted(index.sorted.begin(), index.sorted.end(), before)) {
    std::stable_sort(index.sorted.begin(), index.sorted.end(), before);
  }
}

std::optional<TWordClass> TFinderStore::ClassOfWord(std::string_view word) const {
  const TWordIndex& index = index_;
  const auto found = std::lower_bound(
      index.sorted.begin(), index.sorted.end(), word,
      [&index](std::uint32_t n, std::string_view wanted) { return index.Word(n) < wanted; });
  if (found == index.sorted.end() || index.Word(*found) != word) return std::nullopt;
  // A word the list holds twice has the class of its commonest entry.
  TWordClass wordClass = index.classes[*found];
  for (auto next = found + 1; next != index.sorted.end() && index.Word(*next) == word; ++next) {
    wordClass = std::min(wordClass, index.classes[*next]);
  }
  return wordClass;
}

std::optional<TWordClass> TFinderStore::ClassOfLine(std::string_view line) const {
  if (!hasClasses_) return std::nullopt;
  std::call_once(indexOnce_, [this] { MakeIndex(); });
  std::optional<TWordClass> rarest;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view piece = line.substr(at, end - at);
    // The words mode lists words as the list holds them, the others in capitals.
    const bool capitals = std::none_of(piece.begin(), piece.end(), IsLowercaseLetter);
    const std::string capitalised = capitals ? std::string() : Capitalise(piece);
    const std::optional<TWordClass> wordClass =
        ClassOfWord(capitals ? piece : std::string_view(capitalised));
    if (!wordClass) return std::nullopt;
    // A higher class is rarer, so words of classes 2 and 5 give 5. A line of blanks never gets
    // here and gives nothing.
    rarest = std::max(rarest.value_or(kCommonestClass), *wordClass);
    at = end;
  }
  return rarest;
}

}  // namespace quorvel::finder
