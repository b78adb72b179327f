/*
 * Holds the queries in one vector, oldest first, with a saved position for stepping through those
 * of one mode. Adding moves a repeated query to the newest end and ends the stepping, because
 * erasing shifts positions. The field's own text is set aside at the first step back and returned
 * on stepping past the newest match. On disk the vector is a run of tabbed lines.
 */
#include "finder/query_history.h"

#include <string>

#include "finder/config_file.h"
#include "platform/application.h"

namespace quorvel::finder {
namespace {

constexpr std::size_t kLargestFile = 1 << 20;

}  // namespace

std::optional<THistoryEntry> TQueryHistory::Last() const {
  if (entries_.empty()) return std::nullopt;
  return entries_.back();
}

void TQueryHistory::Add(const THistoryEntry& entry) {
  step_.reset();
  // A line break inside the text would split its entry over two lines of the file.
  if (entry.text.empty() || entry.text.find_first_of("\r\n") != std::string::npos) return;
  std::erase(entries_, entry);
  entries_.push_back(entry);
  // With 201 entries this erases one, the first.
  if (entries_.size() > kKept) entries_.erase(entries_.begin(), entries_.end() - kKept);
}

std::optional<std::string> TQueryHistory::Older(TFinderMode mode, const std::string& current) {
  // One past the end, so the newest entry is looked at first.
  std::size_t at = step_.value_or(entries_.size());
  while (at > 0) {
    --at;
    if (entries_[at].mode != mode) continue;
    // The newest entry may be what the field already shows.
    if (!step_ && entries_[at].text == current) continue;
    if (!step_) stepStart_ = current;
    step_ = at;
    return entries_[at].text;
  }
  return std::nullopt;
}

std::optional<std::string> TQueryHistory::Newer(TFinderMode mode) {
  if (!step_) return std::nullopt;
  for (std::size_t at = *step_ + 1; at < entries_.size(); ++at) {
    if (entries_[at].mode != mode) continue;
    step_ = at;
    return entries_[at].text;
  }
  step_.reset();
  return stepStart_;
}

std::string TQueryHistory::Text() const {
  std::string text;
  for (const THistoryEntry& entry : entries_) {
    text += ModeInfo(entry.mode).key;
    text += '\t';
    text += entry.text;
    text += '\n';
  }
  return text;
}

TQueryHistory TQueryHistory::FromText(std::string_view text) {
  TQueryHistory history;
  ForEachTabbedLine(text, [&history](std::string_view key, std::string_view query) {
    // Going through Add applies the same limit and duplicate rule to a file edited by hand.
    if (const auto mode = ModeOfKey(key)) history.Add({*mode, std::string(query)});
  });
  return history;
}

TQueryHistory TQueryHistory::Load(const std::string& path) {
  return FromText(ReadConfigFile(path, kLargestFile));
}

void TQueryHistory::Save(const std::string& path) const { SaveConfigFile(path, Text()); }

std::string TQueryHistory::DefaultPath() {
  const std::string folder = UserConfigFolder();
  return folder.empty() ? std::string() : folder + "quorvel/finder-history";
}

}  // namespace quorvel::finder
