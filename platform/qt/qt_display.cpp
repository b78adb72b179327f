#include "platform/qt/qt_display.h"

#include <string_view>

namespace quorvel {
namespace {

// Whether Qt's platform `name` (with any ":options") needs a display server.
bool NeedsDisplay(std::string_view name) {
  name = name.substr(0, name.find(':'));
  return name.empty() || name.starts_with("xcb") || name.starts_with("wayland");
}

bool IsSet(const std::function<const char*(const char*)>& environment, const char* name) {
  const char* value = environment(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> MissingDisplayMessage(
    int argc, char** argv, const std::function<const char*(const char*)>& environment) {
  if (IsSet(environment, "DISPLAY") || IsSet(environment, "WAYLAND_DISPLAY")) return std::nullopt;
  std::string platforms;
  const char* fromEnvironment = environment("QT_QPA_PLATFORM");
  if (fromEnvironment != nullptr) platforms = fromEnvironment;
  // Qt takes its options with one dash or two, and the last one counts.
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-platform" || arg == "--platform") platforms = argv[i + 1];
  }
  std::string_view rest = platforms;
  for (;;) {
    const std::size_t end = rest.find(';');
    if (!NeedsDisplay(rest.substr(0, end))) return std::nullopt;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return "quorvel: no display found (DISPLAY and WAYLAND_DISPLAY are not set); run it on a "
         "desktop, or under a virtual display with: xvfb-run quorvel";
}

}  // namespace quorvel
