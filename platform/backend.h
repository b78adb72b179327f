// The interface between Quorvel's code and whatever shows things to the user:
// the Qt window system, a terminal, or a test script. Everything that asks or
// tells the user goes through the one active backend, so the engine never
// knows which one runs.
#pragma once

#include <string>

namespace quorvel {

class TOpenDialog;

// The answer of a confirmation box.
enum class TMsgAnswer { Yes, No, Cancel };

// The mouse cursor shapes the program uses.
enum class TCursorShape { Default, HourGlass };

class TPlatformBackend {
 public:
  virtual ~TPlatformBackend() = default;

  // The plain box: `caption` as caption, no icon, one button "OK".
  virtual void ShowMessageBox(const std::string& caption, const std::string& text) = 0;

  // The confirmation box: caption "Confirm", question icon, buttons "&Yes",
  // "&No" and, when `withCancel`, "Cancel"; Yes is the default. Esc answers
  // Cancel, or No where there is no Cancel button.
  virtual TMsgAnswer ShowConfirmBox(const std::string& text, bool withCancel) = 0;

  // The standard error report: `caption` as caption, a stop icon, one "OK".
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;

  // Runs the open-file dialog set up in `dialog`. On confirmation stores the
  // chosen name in dialog.FileName and returns true; on cancel leaves
  // dialog.FileName as it was and returns false.
  virtual bool RunOpenDialog(TOpenDialog& dialog) = 0;

  virtual TCursorShape CurrentCursor() const = 0;
  virtual void SetCursor(TCursorShape shape) = 0;

  // Asks the desktop to open `url` in the default browser. Returns whether
  // the desktop took the request: false when it found no program to open it
  // with. What the browser then does is not reported.
  virtual bool OpenUrl(const std::string& url) = 0;
};

// The active backend. Until one is set, a silent one answers: messages go to
// stderr, questions are answered No, dialogs are cancelled.
TPlatformBackend& Backend();

// Makes `backend` the active one (nullptr restores the silent default). The
// caller keeps ownership and must keep it alive while it is active.
void SetBackend(TPlatformBackend* backend);

// Sets a backend for the lifetime of the guard, then restores the previous one.
class TScopedBackend {
 public:
  explicit TScopedBackend(TPlatformBackend& backend);
  ~TScopedBackend();
  TScopedBackend(const TScopedBackend&) = delete;
  TScopedBackend& operator=(const TScopedBackend&) = delete;

 private:
  TPlatformBackend* previous_;
};

}  // namespace quorvel
