/*
 * Checks how a terminal backend asks yes/no questions, prints messages and refuses dialogs, by
 * running it on streams the tests control. A small fixture feeds it typed text from memory and
 * collects its output, so a test can compare the answer, the exact text written and the input left
 * over. The last test swaps the output for a pseudo-terminal, to see what a terminal is really
 * sent.
 */
#include "cli/terminal_backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "platform/dialogs.h"

namespace quorvel {
namespace {

// A backend reading `typed` as the user's input and writing to a buffer.
class TTerminal {
 public:
  TTerminal(const std::string& typed, bool interactive) : typed_(typed) {
    // The stream reads straight from typed_'s storage, so typed_ must stay unchanged and outlive
    // in_.
    in_ = fmemopen(typed_.data(), typed_.size(), "r");
    // The C library updates buffer_ and size_ through these addresses, but only on a flush or
    // close; hence the fflush in Written().
    out_ = open_memstream(&buffer_, &size_);
    backend_ = std::make_unique<TTerminalBackend>(in_, out_, interactive);
  }
  ~TTerminal() {
    // The backend goes before the streams it was given, and buffer_ is freed last because closing
    // out_ may still write to it.
    backend_.reset();
    std::fclose(in_);
    std::fclose(out_);
    std::free(buffer_);
  }
  TTerminal(const TTerminal&) = delete;
  TTerminal& operator=(const TTerminal&) = delete;

  TTerminalBackend& Backend() { return *backend_; }
  std::string Written() {
    std::fflush(out_);
    return std::string(buffer_, size_);
  }
  // What is left of the input, to see how much an answer consumed.
  std::string Unread() {
    // This drains in_, so a second call returns an empty string.
    std::string rest;
    for (int c; (c = std::fgetc(in_)) != EOF;) rest.push_back(static_cast<char>(c));
    return rest;
  }

 private:
  std::string typed_;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::unique_ptr<TTerminalBackend> backend_;
};

TEST(TerminalBackend, RepliesOnATerminal) {
  // Case and surrounding blanks don't matter, but the word must match whole: "yep" counts as no
  // reply and gets the default, which is No, or Cancel where that is offered.
  struct {
    std::string typed;
    bool withCancel;
    TMsgAnswer expected;
  } const cases[] = {
      {"y\n", false, TMsgAnswer::Yes},       {"YES\n", false, TMsgAnswer::Yes},
      {"  yes \r\n", true, TMsgAnswer::Yes}, {"n\n", true, TMsgAnswer::No},
      {"No\n", false, TMsgAnswer::No},       {"\n", false, TMsgAnswer::No},
      {"\n", true, TMsgAnswer::Cancel},      {"yep\n", false, TMsgAnswer::No},
      {"yep\n", true, TMsgAnswer::Cancel},   {"", false, TMsgAnswer::No},
      {"", true, TMsgAnswer::Cancel},        {"y", false, TMsgAnswer::Yes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed) + (c.withCancel ? " with Cancel" : ""));
    TTerminal terminal(c.typed, true);
    EXPECT_EQ(terminal.Backend().ShowConfirmBox("Overwrite out.dic?", c.withCancel), c.expected);
    // Input that ends without a line end (Ctrl-D) leaves the prompt's line
    // unended on the terminal, so the backend ends it.
    const bool ended = c.typed.ends_with('\n');
    // For "y" without a line end and no Cancel, the expected text is "Overwrite out.dic? [y/N] "
    // plus "\n".
    EXPECT_EQ(terminal.Written(), std::string(c.withCancel ? "Overwrite out.dic? [y/n/C] "
                                                           : "Overwrite out.dic? [y/N] ") +
                                      (ended ? "" : "\n"));
  }
}

TEST(TerminalBackend, ReadsOneLinePerQuestion) {
  // The first question takes "n\n" and the second "y\n"; reading further ahead would eat into
  // "rest".
  TTerminal terminal("n\ny\nrest", true);
  EXPECT_EQ(terminal.Backend().ShowConfirmBox("Save a.dic?", true), TMsgAnswer::No);
  EXPECT_EQ(terminal.Backend().ShowConfirmBox("Overwrite a.dic?", false), TMsgAnswer::Yes);
  EXPECT_EQ(terminal.Unread(), "rest");
}

TEST(TerminalBackend, WithoutTerminalGivesTheEscapeAnswerWithoutReading) {
  TTerminal terminal("y\n", false);
  EXPECT_EQ(terminal.Backend().ShowConfirmBox("Overwrite a.dic?", false), TMsgAnswer::No);
  EXPECT_EQ(terminal.Backend().ShowConfirmBox("Save a.dic?", true), TMsgAnswer::Cancel);
  EXPECT_EQ(terminal.Written(), "");
  EXPECT_EQ(terminal.Unread(), "y\n");
}

TEST(TerminalBackend, YesToAllAnswersEveryQuestionSilently) {
  for (const bool interactive : {false, true}) {
    // The waiting "n" would answer No, so a Yes can only come from the setting.
    TTerminal terminal("n\n", interactive);
    terminal.Backend().SetAnswerYesToAll(true);
    EXPECT_EQ(terminal.Backend().ShowConfirmBox("Overwrite a.dic?", false), TMsgAnswer::Yes);
    EXPECT_EQ(terminal.Backend().ShowConfirmBox("Save a.dic?", true), TMsgAnswer::Yes);
    EXPECT_EQ(terminal.Written(), "");
  }
}

TEST(TerminalBackend, MessagesAndErrorsGoOutWithTheProgramName) {
  TTerminal terminal("", true);
  terminal.Backend().ShowMessageBox("Quorvel-cli", "Dictionary file x.dic not found");
  terminal.Backend().ShowErrorBox("Quorvel-cli", "Cannot open file \"x.dic\". Permission denied.");
  EXPECT_EQ(terminal.Written(),
            "quorvel-cli: Dictionary file x.dic not found\n"
            "quorvel-cli: Cannot open file \"x.dic\". Permission denied.\n");
}

TEST(TerminalBackend, NeverShowsADialog) {
  TTerminal terminal("a.dic\n", true);
  TOpenDialog dialog;
  dialog.FileName = "before.dic";
  EXPECT_FALSE(terminal.Backend().RunOpenDialog(dialog));
  EXPECT_EQ(dialog.FileName, "before.dic");
  EXPECT_EQ(terminal.Written(), "");
}

// A path in a question or a message may hold any bytes; on a terminal the
// ones that could retitle it or turn a line around show as '?'.
TEST(TerminalBackend, ShowsQuotedBytesOnATerminalAsQuestionMarks) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios mode{};
  ASSERT_EQ(tcgetattr(slave, &mode), 0);
  cfmakeraw(&mode);  // so that the terminal passes the bytes as written
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &mode), 0);
  std::string typed = "n\n";
  std::FILE* in = fmemopen(typed.data(), typed.size(), "r");
  // The stream takes over slave, so fclose(out) closes it and only master needs its own close.
  std::FILE* out = fdopen(slave, "w");
  {
    TTerminalBackend backend(in, out, true);
    EXPECT_EQ(backend.ShowConfirmBox("Overwrite /w/\x1b]0;owned\x07.dic?", false), TMsgAnswer::No);
    // The literal is split after \x9b because the hex escape would otherwise take in the 2. That
    // single byte shows as one '?', and so do the three bytes e2 80 ae together.
    backend.ShowMessageBox("Quorvel",
                           "Dictionary file a\x9b"
                           "2J\xe2\x80\xae.dic not found");
  }
  std::fclose(in);
  std::fclose(out);
  std::string shown(4096, '\0');
  const ssize_t got = read(master, shown.data(), shown.size());
  close(master);
  // A failed read gives -1, which the cast below would turn into an enormous size.
  ASSERT_GT(got, 0);
  shown.resize(static_cast<std::size_t>(got));
  // The message follows the prompt on the same line, since the typed line end came from memory and
  // was never echoed here.
  EXPECT_EQ(shown,
            "Overwrite /w/?]0;owned?.dic? [y/N] "
            "quorvel-cli: Dictionary file a?2J?.dic not found\n");
}

}  // namespace
}  // namespace quorvel
