// A backend for tests: it records every box and dialog with its texts and
// answers from a script of expected steps. A box or dialog the script does
// not expect, or an expected one that never comes, is reported through
// OnUnexpected (tests make that a test failure).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace quorvel {

class TScriptedBackend : public TPlatformBackend {
 public:
  enum class TKind { Message, Confirm, Error, OpenDialog, OpenUrl };

  // One thing the program showed or asked, as the user would have seen it.
  struct TEvent {
    TKind kind = TKind::Message;
    std::string caption;      // box caption; dialog title
    std::string text;         // box text; dialog: its initial folder; URL
    bool withCancel = false;  // confirmation boxes
    std::string filter;       // dialogs
    std::string defaultExt;   // dialogs
    std::string fileName;     // dialogs: the name it opened with
  };

  TScriptedBackend();
  // Reports expected steps that never came.
  ~TScriptedBackend() override;

  // Script steps, answered in order.
  void ExpectMessage();
  void ExpectError();
  void ExpectConfirm(TMsgAnswer answer);
  // The next open-file dialog confirms `choice`, or is cancelled with nullopt.
  void ExpectOpenDialog(std::optional<std::string> choice);
  // The next URL opening succeeds, or fails as without a browser.
  void ExpectOpenUrl(bool opens = true);

  // Whether every scripted step has come.
  bool Done() const { return script_.empty(); }

  std::vector<TEvent> Events;
  // Every cursor shape set, in order.
  std::vector<TCursorShape> CursorChanges;
  // Called with a description of each surprise; by default it prints to stderr.
  std::function<void(const std::string&)> OnUnexpected;

  void ShowMessageBox(const std::string& caption, const std::string& text) override;
  TMsgAnswer ShowConfirmBox(const std::string& text, bool withCancel) override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  bool RunOpenDialog(TOpenDialog& dialog) override;
  TCursorShape CurrentCursor() const override { return cursor_; }
  void SetCursor(TCursorShape shape) override;
  bool OpenUrl(const std::string& url) override;

 private:
  struct TStep {
    TKind kind;
    TMsgAnswer answer = TMsgAnswer::No;
    std::optional<std::string> choice = std::nullopt;
    bool opens = true;
  };
  static TEvent MakeEvent(TKind kind, std::string caption, std::string text);
  // Takes the next step if it is of `kind`; reports a surprise otherwise.
  std::optional<TStep> Take(TKind kind, const TEvent& event);

  std::deque<TStep> script_;
  TCursorShape cursor_ = TCursorShape::Default;
};

}  // namespace quorvel
