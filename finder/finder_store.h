// The word store the finder searches, with what it learns of it once rather
// than at each keystroke: whether the words carry classes, the store of the
// common words up to each class, and each word's class for the lines the
// list shows. The store never changes, so neither does anything made from
// it: each part is made on first need, under a lock or a once flag, by
// whichever thread asks first (the search thread or the window's), and then
// only read. Qt-free, so the tests call it without a window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/packed_entry.h"

namespace quorvel {
class TWordStore;
}

namespace quorvel::finder {

class TFinderStore {
 public:
  // `store` must not be null.
  explicit TFinderStore(std::shared_ptr<const TWordStore> store);
  TFinderStore(const TFinderStore&) = delete;
  TFinderStore& operator=(const TFinderStore&) = delete;

  const TWordStore& Store() const { return *store_; }
  // Whether the words carry classes (some entry has a mark set).
  bool HasClasses() const { return hasClasses_; }

  // The words of class `commonest` (1 to 8) or a commoner one, in the
  // store's order with their marks; made once per class and then shared.
  // Only for a store with classes.
  std::shared_ptr<const TWordStore> CommonWords(TWordClass commonest) const;

  // The class of `line`, a line of answers as the list shows it (words in
  // capitals or as the list holds them, separated by blanks): its rarest
  // word's class. Nothing when the words carry no classes, or when a piece
  // of the line is no word of the store (a count, say). The first call
  // reads every word of the store, once.
  std::optional<TWordClass> ClassOfLine(std::string_view line) const;

 private:
  // Each word in capitals (as the list shows a word) with its class, sorted
  // by the capitals for a binary search.
  struct TWordIndex {
    std::string text;                   // the words one after another
    std::vector<std::uint32_t> starts;  // where each word begins in text, and the end
    std::vector<std::uint32_t> sorted;  // the words' numbers in the order of their text
    std::vector<TWordClass> classes;    // by number
    std::string_view Word(std::uint32_t n) const {
      return std::string_view(text).substr(starts[n], starts[n + 1] - starts[n]);
    }
  };
  void MakeIndex() const;
  std::optional<TWordClass> ClassOfWord(std::string_view word) const;

  std::shared_ptr<const TWordStore> store_;
  bool hasClasses_;

  mutable std::mutex commonLock_;
  mutable std::array<std::shared_ptr<const TWordStore>, kRarestClass + 1> common_;

  mutable std::once_flag indexOnce_;
  mutable TWordIndex index_;
};

}  // namespace quorvel::finder
