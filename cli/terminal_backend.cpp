#include "cli/terminal_backend.h"

#include <unistd.h>

#include "cli/terminal_text.h"
#include "engine/letters.h"

namespace quorvel {
namespace {

// The line typed in reply, lowercased and without surrounding blanks, and
// whether a line end ended it ("" and false at the end of input).
std::string ReadReply(std::FILE* in, bool& ended) {
  std::string reply;
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') {
    reply.push_back(LowercaseOf(static_cast<char>(c)));
  }
  ended = c == '\n';
  const std::size_t first = reply.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return reply.substr(first, reply.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

TTerminalBackend::TTerminalBackend()
    : TTerminalBackend(stdin, stderr, ::isatty(STDIN_FILENO) == 1) {}

TTerminalBackend::TTerminalBackend(std::FILE* in, std::FILE* out, bool interactive)
    : in_(in), out_(out), interactive_(interactive) {}

std::string TTerminalBackend::Shown(const std::string& text) const {
  return cli::IsTerminal(out_) ? cli::ForTerminal(text) : text;
}

void TTerminalBackend::Say(const std::string& text) {
  std::fprintf(out_, "quorvel-cli: %s\n", Shown(text).c_str());
  std::fflush(out_);
}

void TTerminalBackend::ShowMessageBox(const std::string&, const std::string& text) { Say(text); }

void TTerminalBackend::ShowErrorBox(const std::string&, const std::string& text) { Say(text); }

TMsgAnswer TTerminalBackend::ShowConfirmBox(const std::string& text, bool withCancel) {
  if (yesToAll_) return TMsgAnswer::Yes;
  const TMsgAnswer escape = withCancel ? TMsgAnswer::Cancel : TMsgAnswer::No;
  if (!interactive_) return escape;
  std::fprintf(out_, "%s %s ", Shown(text).c_str(), withCancel ? "[y/n/C]" : "[y/N]");
  std::fflush(out_);
  bool ended = false;
  const std::string reply = ReadReply(in_, ended);
  // Ctrl-D ends the input without a line end, and the terminal echoes none:
  // what follows starts on a line of its own all the same.
  if (!ended) {
    std::fputc('\n', out_);
    std::fflush(out_);
  }
  if (reply == "y" || reply == "yes") return TMsgAnswer::Yes;
  if (reply == "n" || reply == "no") return TMsgAnswer::No;
  return escape;
}

bool TTerminalBackend::RunOpenDialog(TOpenDialog&) { return false; }

}  // namespace quorvel
