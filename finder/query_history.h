// The finder's recent queries: the last 200, with their modes, kept across
// runs in a file of their own in the user's configuration folder, one query a
// line ("MODE<tab>TEXT"). The last one gives the mode and query the finder
// starts with. Qt-free; the file is replaced whole through the platform
// layer, so a failed write leaves the old one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder/finder_query.h"

namespace quorvel::finder {

struct THistoryEntry {
  TFinderMode mode = TFinderMode::Variants;
  std::string text;
  friend bool operator==(const THistoryEntry&, const THistoryEntry&) = default;
};

class TQueryHistory {
 public:
  static constexpr std::size_t kKept = 200;

  // The entries, oldest first.
  const std::vector<THistoryEntry>& Entries() const { return entries_; }
  // The newest entry, or nothing.
  std::optional<THistoryEntry> Last() const;

  // Adds `entry` as the newest, dropping an earlier copy of it and the
  // oldest beyond kKept; an empty text is not kept. Ends any stepping.
  void Add(const THistoryEntry& entry);

  // Steps to the query of `mode` before (Older) or after (Newer) the one
  // stepped to last, starting from the newest with `current`, the text in
  // the field, which Newer comes back to at the end. Nothing when there is
  // no further query of the mode.
  std::optional<std::string> Older(TFinderMode mode, const std::string& current);
  std::optional<std::string> Newer(TFinderMode mode);
  // Forgets where stepping stands, as when the user types.
  void StopStepping() { step_.reset(); }

  // The file's text, and the entries of a file's text: lines of an unknown
  // mode, and text beyond, are passed over.
  std::string Text() const;
  static TQueryHistory FromText(std::string_view text);

  // Reads the file at `path`; a missing or unreadable file gives an empty
  // history.
  static TQueryHistory Load(const std::string& path);
  // Replaces the file at `path` with Text(), making its folder when it is
  // missing. Raises what the platform's file replacement raises.
  void Save(const std::string& path) const;

  // The history file in the user's configuration folder, or "" when there is none.
  static std::string DefaultPath();

 private:
  std::vector<THistoryEntry> entries_;
  // While stepping: the entry stepped to, and the text the field held.
  std::optional<std::size_t> step_;
  std::string stepStart_;
};

}  // namespace quorvel::finder
