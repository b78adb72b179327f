// What a terminal is shown of a word or a message: the bytes that could
// move the cursor, retitle the window or turn a line around become '?';
// letters of every script stay.

#include "cli/terminal_text.h"

#include <string>

#include <gtest/gtest.h>

namespace quorvel::cli {
namespace {

TEST(TerminalText, HidesWhatCouldHarmATerminalAndKeepsLetters) {
  const struct {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"ASCII", "lick LOCK 'it's'", "lick LOCK 'it's'"},
      {"the tab", "LICK\tLOCK", "LICK\tLOCK"},
      {"ESC and BEL", "\x1b]0;title\x07", "?]0;title?"},
      {"a clear screen", "\x1b[2J", "?[2J"},
      {"a line end and DEL", "a\nb\x7f", "a?b?"},
      {"NUL", std::string("a\0b", 3), "a?b"},
      {"C1 in UTF-8",
       "\xc2\x9b"
       "2J",
       "?2J"},
      {"a lone CSI",
       "\x9b"
       "2J",
       "?2J"},
      {"lone 0x80 and 0x9F", "a\x80z\x9f", "a?z?"},
      {"a character cut short: its lead stays", "\xe2\x82", "\xe2?"},
      {"Latin-1 letters above 0x9F", "\xe9l\xe8ve", "\xe9l\xe8ve"},
      {"UTF-8 letters", "\xc3\xa9l\xc3\xa8ve \xe2\x82\xac \xf0\x9f\x93\x96",
       "\xc3\xa9l\xc3\xa8ve \xe2\x82\xac \xf0\x9f\x93\x96"},
      // A continuation byte of 0x80 to 0x9F inside a character stays.
      {"U+0101 and U+2020", "\xc4\x81\xe2\x80\xa0", "\xc4\x81\xe2\x80\xa0"},
      {"right-to-left override",
       "abc\xe2\x80\xae"
       "fed",
       "abc?fed"},
      {"each embedding and override", "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "????"},
      {"each isolate", "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "????"},
      {"next to them, kept", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
       "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
      {"an overlong form is no character", "\xc0\x9b", "\xc0?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ForTerminal(c.text), c.shown) << c.what;
  }
}

}  // namespace
}  // namespace quorvel::cli
