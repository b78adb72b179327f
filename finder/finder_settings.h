// The finder's own settings, kept across runs in a file beside its history
// in the user's configuration folder, one setting a line ("NAME<tab>VALUE"):
// whether it keeps to common words and up to which class, and whether it
// lists common words first. Qt-free; the file is replaced whole through the
// platform layer, so a failed write leaves the old one.
#pragma once

#include <string>
#include <string_view>

#include "engine/packed_entry.h"

namespace quorvel::finder {

struct TFinderSettings {
  bool common = false;
  TWordClass commonClass = 4;
  bool ranked = false;
  friend bool operator==(const TFinderSettings&, const TFinderSettings&) = default;

  // The file's text, and the settings of a file's text: a line of an
  // unknown name or a value out of range leaves that setting as it starts.
  std::string Text() const;
  static TFinderSettings FromText(std::string_view text);

  // Reads the file at `path`; a missing or unreadable file gives the
  // settings a new user starts with.
  static TFinderSettings Load(const std::string& path);
  // Replaces the file at `path` with Text(), making its folder when it is
  // missing. Raises what the platform's file replacement raises.
  void Save(const std::string& path) const;

  // The settings file in the folder of `historyPath`, the finder's history
  // file, or "" when that is "" (nothing kept).
  static std::string PathBeside(const std::string& historyPath);
};

}  // namespace quorvel::finder
