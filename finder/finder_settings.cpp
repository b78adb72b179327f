/*
 * Turns the settings into tab-separated lines and back, checking each value as it is read, so that
 * what Text writes comes back through FromText as equal settings.
 */
#include "finder/finder_settings.h"

#include "finder/config_file.h"

namespace quorvel::finder {
namespace {

constexpr std::size_t kLargestFile = 1 << 16;

}  // namespace

std::string TFinderSettings::Text() const {
  return std::string("common\t") + (common ? "1" : "0") + "\ncommon-class\t" +
         std::to_string(commonClass) + "\nranked\t" + (ranked ? "1" : "0") + "\n";
}

TFinderSettings TFinderSettings::FromText(std::string_view text) {
  TFinderSettings settings;
  ForEachTabbedLine(text, [&settings](std::string_view name, std::string_view value) {
    // Just the exact texts 0 and 1 pass for a flag; "true" or an empty value matches no branch and
    // changes nothing.
    const bool flag = value == "0" || value == "1";
    if (name == "common" && flag) {
      settings.common = value == "1";
    } else if (name == "ranked" && flag) {
      settings.ranked = value == "1";
    } else if (name == "common-class" && value.size() == 1 && value[0] >= '0' + kCommonestClass &&
               value[0] <= '0' + kRarestClass) {
      // A single digit in the class range gets here, so '6' becomes 6, while "12" fails the length
      // test.
      settings.commonClass = static_cast<TWordClass>(value[0] - '0');
    }
  });
  return settings;
}

TFinderSettings TFinderSettings::Load(const std::string& path) {
  return FromText(ReadConfigFile(path, kLargestFile));
}

void TFinderSettings::Save(const std::string& path) const { SaveConfigFile(path, Text()); }

std::string TFinderSettings::PathBeside(const std::string& historyPath) {
  if (historyPath.empty()) return {};
  const std::size_t slash = historyPath.rfind('/');
  // The slash stays in the prefix: "a/history" gives "a/finder-settings", and a bare "history"
  // gives "finder-settings".
  return (slash == std::string::npos ? std::string() : historyPath.substr(0, slash + 1)) +
         "finder-settings";
}

}  // namespace quorvel::finder
