/*
 * Carries word classes through a command, from its options to its output. The parser fills a
 * TClassOptions, which must outlive the parse; ClassOptionsError then checks how the flags
 * combine, LoadClassedStore builds a store marked and filtered to match, and RankedLines puts the
 * found words in class order.
 */
#include "cli/class_options.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "cli/command_support.h"
#include "engine/packed_entry.h"
#include "engine/word_classes.h"

namespace quorvel::cli {

// showClass has no effect unless ranked is true, because of the early return.
void AddClassOptions(CLI::App& command, TClassOptions& options, bool ranked, bool showClass) {
  command
      .add_option("--ranks", options.ranks,
                  "Take the words' classes from SOURCE: a SCOWL folder such as\n"
                  "/usr/share/dict/scowl, or a file of words and their counts")
      ->type_name("SOURCE");
  command
      .add_option("--common", options.common,
                  "Only words of class K or lower, 1 (the commonest) to 8")
      ->check(NumberFrom(1, 8))
      ->type_name("K");
  if (!ranked) return;
  command.add_flag("--ranked", options.ranked, "Commonest words first");
  if (!showClass) return;
  command.add_flag("--show-class", options.showClass, "With --ranked: a tab and the class");
}

std::optional<std::string> ClassOptionsError(const std::string& command,
                                             const TClassOptions& options) {
  if (options.showClass && !options.ranked) return command + ": --show-class needs --ranked";
  return std::nullopt;
}

TWordStore LoadClassedStore(const std::optional<std::string>& dictionary,
                            const TClassOptions& options, const std::string& command,
                            const std::optional<std::string>& asked) {
  TWordStore store = LoadWordStoreFor(dictionary);
  std::optional<std::string> needs = asked;
  // The later assignment wins: with both flags given, the error names --common, and asked is named
  // only when neither is set.
  if (options.ranked) needs = "--ranked";
  if (options.common) needs = "--common";
  if (options.ranks) {
    const TWordClasses classes = TWordClasses::Read(*options.ranks);
    store = WithMemoryReported("marking the classes of " + *options.ranks,
                               [&] { return TWordStore(WithClasses(store, classes)); });
  } else if (needs && !store.HasMarks()) {
    throw EUsage(command + ": " + *needs +
                 " needs word classes, which this dictionary does not carry; give them with "
                 "--ranks SOURCE (a SCOWL folder or a file of word counts)");
  }
  // A limit of kRarestClass or above leaves the store unfiltered.
  if (options.common && *options.common < kRarestClass) {
    store = CommonWords(store, static_cast<TWordClass>(*options.common));
  }
  return store;
}

// Sorts indexes, not words, so classes and lasts still match words by position; both must cover
// every word. Words b, a, c of classes 3, 1, 3 give a, b, c, as the stable sort keeps ties in
// their given order.
std::vector<std::string> RankedLines(std::vector<std::string> words,
                                     const std::vector<std::uint8_t>& classes, bool showClass,
                                     const std::vector<bool>* lasts) {
  std::vector<std::size_t> order(words.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // A word flagged in lasts follows all unflagged ones, whatever its class.
    if (lasts != nullptr && (*lasts)[a] != (*lasts)[b]) return !(*lasts)[a];
    return classes[a] < classes[b];
  });
  std::vector<std::string> lines;
  lines.reserve(words.size());
  for (const std::size_t i : order) {
    // Each index occurs once in order, so no moved-from word is read again.
    lines.push_back(std::move(words[i]));
    if (showClass) lines.back() += "\t" + std::to_string(classes[i]);
  }
  return lines;
}

}  // namespace quorvel::cli
