#include "finder/finder_settings.h"

#include <algorithm>

#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/files.h"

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
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, tab);
    const std::string_view value = line.substr(tab + 1);
    const bool flag = value == "0" || value == "1";
    if (name == "common" && flag) {
      settings.common = value == "1";
    } else if (name == "ranked" && flag) {
      settings.ranked = value == "1";
    } else if (name == "common-class" && value.size() == 1 && value[0] >= '0' + kCommonestClass &&
               value[0] <= '0' + kRarestClass) {
      settings.commonClass = static_cast<TWordClass>(value[0] - '0');
    }
  }
  return settings;
}

TFinderSettings TFinderSettings::Load(const std::string& path) {
  if (path.empty() || !FileExists(path)) return {};
  try {
    return FromText(FileSystem().ReadWholeFile(path, kLargestFile));
  } catch (const Exception&) {
    return {};
  }
}

void TFinderSettings::Save(const std::string& path) const { SaveConfigFile(path, Text()); }

std::string TFinderSettings::PathBeside(const std::string& historyPath) {
  if (historyPath.empty()) return {};
  const std::size_t slash = historyPath.rfind('/');
  return (slash == std::string::npos ? std::string() : historyPath.substr(0, slash + 1)) +
         "finder-settings";
}

void SaveConfigFile(const std::string& path, const std::string& text) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = path.substr(0, slash);
    const std::size_t parent = folder.rfind('/');
    if (parent != std::string::npos && parent > 0) ::mkdir(folder.substr(0, parent).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
  }
  FileSystem().ReplaceFile(path, text);
}

}  // namespace quorvel::finder
