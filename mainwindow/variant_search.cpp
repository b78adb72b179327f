/*
 * Finds the dictionary words that differ from a text in exactly one letter, ignoring ASCII case,
 * and appends them in capitals to the caller's list without clearing it.
 */
#include "mainwindow/variant_search.h"

#include "dictionary/UDict.h"

namespace quorvel {
namespace {

inline char CapitalOf(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

}  // namespace

std::string Capitalise(std::string_view text) {
  std::string capitals(text);
  for (char& c : capitals) c = CapitalOf(c);
  return capitals;
}

void FindOneLetterVariants(TDic& dic, std::string_view baseText,
                           std::vector<std::string>& results) {
  // A longer text would wrap in the 8-bit length below: 256 would become 0.
  if (baseText.size() > 255) return;
  const std::string base = Capitalise(baseText);
  const std::size_t n = base.size();
  const auto length = static_cast<std::uint8_t>(n);
  dic.BeginRange('a', length, 'z', length);

  std::string word;
  bool mark40, mark20, mark10;  // the search has no use for them
  while (dic.NextWord(word, mark40, mark20, mark10)) {
    // NextWord returns only words of length n.
    int differences = 0;
    // With base "CAT", "cot" counts 1 and is added as "COT", "cat" counts 0 and is left out, and
    // "dog" stops at its second mismatch.
    for (std::size_t i = 0; i < n; ++i) {
      if (CapitalOf(word[i]) != base[i] && ++differences > 1) break;
    }
    if (differences == 1) results.push_back(Capitalise(word));
  }
}

}  // namespace quorvel
