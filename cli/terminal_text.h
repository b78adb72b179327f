// Text made safe to show on a terminal. A word, a path or an argument may
// hold any bytes; shown raw, some of them would move the cursor, clear the
// screen, retitle the window or make a line read backwards. Into a pipe or a
// file, text goes out byte for byte: this is for terminals alone.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quorvel::cli {

// Appends `text` to `out` with each of these shown as one '?', as ls does:
// - a control byte (below 0x20, and 0x7F) other than the tab, which only
//   moves to the next column and separates the fields of tabbed lines;
// - a C1 control, U+0080 to U+009F, in UTF-8;
// - a byte 0x80 to 0x9F that is not part of a valid UTF-8 character, which a
//   terminal may take for a C1 control (0x9B is CSI, as ESC [ is);
// - the bidirectional controls U+202A to U+202E and U+2066 to U+2069.
// Every other byte, Latin-1 letters and valid UTF-8 characters included,
// is appended as it is.
void AppendForTerminal(std::string& out, std::string_view text);

// `text` as AppendForTerminal shows it.
std::string ForTerminal(std::string_view text);

// Whether `stream` is open on a terminal.
bool IsTerminal(std::FILE* stream);

}  // namespace quorvel::cli
