#include "cli/terminal_text.h"

#include <unistd.h>

#include "platform/utf8.h"

namespace quorvel::cli {
namespace {

// Whether the code point of the valid UTF-8 character `c` is a C1 control
// or one of the bidirectional controls.
bool IsHiddenCharacter(std::string_view c) {
  const auto byte = [&c](std::size_t i) { return static_cast<unsigned char>(c[i]); };
  if (c.size() == 2) return byte(0) == 0xC2 && byte(1) <= 0x9F;  // U+0080 to U+009F
  if (c.size() != 3 || byte(0) != 0xE2) return false;
  return (byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE) ||  // U+202A to U+202E
         (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9);    // U+2066 to U+2069
}

}  // namespace

void AppendForTerminal(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out += (byte < 0x20 && byte != '\t') || byte == 0x7F ? '?' : text[i];
      ++i;
      continue;
    }
    if (const std::size_t length = Utf8SequenceLength(text.substr(i)); length > 0) {
      const std::string_view character = text.substr(i, length);
      if (IsHiddenCharacter(character)) {
        out += '?';
      } else {
        out += character;
      }
      i += length;
      continue;
    }
    out += byte <= 0x9F ? '?' : text[i];
    ++i;
  }
}

std::string ForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendForTerminal(out, text);
  return out;
}

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

}  // namespace quorvel::cli
