// The backend of quorvel-cli: messages and error reports go to stderr (on a
// terminal, with the bytes that could harm it shown as '?'),
// questions are asked on the terminal when there is one, and nothing is ever
// shown as a dialog. A run without a terminal never waits for an answer.
#pragma once

#include <cstdio>
#include <string>

#include "platform/backend.h"

namespace quorvel {

class TTerminalBackend final : public TPlatformBackend {
 public:
  // Talks on stderr and reads answers from stdin; asks only when stdin is a
  // terminal.
  TTerminalBackend();
  // Talks on `out`, reads answers from `in` and asks only when `interactive`;
  // the streams must outlive the backend. For tests and embedding.
  TTerminalBackend(std::FILE* in, std::FILE* out, bool interactive);

  // When set, every confirmation question is answered Yes without asking.
  void SetAnswerYesToAll(bool yes) { yesToAll_ = yes; }
  // Whether questions are put to the user rather than answered alone.
  bool Interactive() const { return interactive_; }

  // "quorvel-cli: <text>" on one line; the caption is not shown.
  void ShowMessageBox(const std::string& caption, const std::string& text) override;
  // Yes for all when so set. Otherwise, on a terminal, prints "<text> [y/N] "
  // ("[y/n/C] " with Cancel) and reads one line: "y" or "yes" answers Yes, "n"
  // or "no" answers No (any case), and anything else, an empty line or the
  // end of input included, gets the box's Esc answer: Cancel where there is
  // Cancel, else No. Without a terminal the Esc answer comes at once.
  TMsgAnswer ShowConfirmBox(const std::string& text, bool withCancel) override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  // Never shows a dialog: returns false and leaves the file name as it was.
  bool RunOpenDialog(TOpenDialog& dialog) override;
  TCursorShape CurrentCursor() const override { return TCursorShape::Default; }
  void SetCursor(TCursorShape) override {}
  bool OpenUrl(const std::string&) override { return false; }

 private:
  void Say(const std::string& text);
  // `text` as the user is shown it: on a terminal, made safe for it
  // (terminal_text.h), since it may quote a path of any bytes.
  std::string Shown(const std::string& text) const;

  std::FILE* in_;
  std::FILE* out_;
  bool interactive_;
  bool yesToAll_ = false;
};

}  // namespace quorvel
