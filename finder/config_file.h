// The finder's files in the user's configuration folder (its history and
// its settings): lines of "NAME<tab>VALUE", read whole, replaced whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::finder {

// The text of the file at `path`, of at most `largest` bytes; "" when there
// is none or it cannot be read, which gives what a new user starts with.
std::string ReadConfigFile(const std::string& path, std::size_t largest);

// Replaces the file at `path`, a file of the user's configuration folder,
// with `text`, making the file's folder and its parent when they are
// missing, as on a new account. Raises what the platform's file
// replacement raises.
void SaveConfigFile(const std::string& path, const std::string& text);

// Hands `take(name, value)` each line of `text` that holds a tab, split at
// its first tab, without the CR of a CRLF line end.
template <typename TTake>
void ForEachTabbedLine(std::string_view text, TTake take) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos) take(line.substr(0, tab), line.substr(tab + 1));
  }
}

}  // namespace quorvel::finder
