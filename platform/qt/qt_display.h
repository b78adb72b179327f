// Whether the window program has a display to open its window on, checked
// before the application object is made: without one, Qt's xcb and wayland
// platforms end the process with an abort (exit code 134) and advice to
// reinstall, which helps nobody.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quorvel {

// The platform Qt would start on is the one that `-platform NAME` in `argv`
// names, else the environment's QT_QPA_PLATFORM (a list such as
// "wayland;xcb", tried in order), else its default, which needs a display.
// Returns the one line to print before exiting with code 1 when every one of
// them is xcb or wayland and `environment` (getenv's contract) has neither
// DISPLAY nor WAYLAND_DISPLAY; nothing otherwise, so that a platform that
// needs no display (offscreen, minimal, vnc) starts as before.
std::optional<std::string> MissingDisplayMessage(
    int argc, char** argv, const std::function<const char*(const char*)>& environment);

}  // namespace quorvel
