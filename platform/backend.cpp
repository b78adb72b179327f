/*
 * Holds the process-wide pointer to the active backend, which is never null because SetBackend
 * replaces null with the built-in silent one. Scoped guards save the current backend and put it
 * back, so nested guards must end in the reverse order of their creation.
 */
#include "platform/backend.h"

#include <iostream>

#include "platform/dialogs.h"

namespace quorvel {
namespace {

// Answers when no backend was set: tells on stderr, asks nobody.
class TSilentBackend final : public TPlatformBackend {
 public:
  void ShowMessageBox(const std::string& caption, const std::string& text) override {
    std::cerr << caption << ": " << text << '\n';
  }
  TMsgAnswer ShowConfirmBox(const std::string& text, bool) override {
    std::cerr << text << " (answered No)\n";
    return TMsgAnswer::No;
  }
  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    std::cerr << caption << ": " << text << '\n';
  }
  bool RunOpenDialog(TOpenDialog&) override { return false; }
  TCursorShape CurrentCursor() const override { return cursor_; }
  void SetCursor(TCursorShape shape) override { cursor_ = shape; }
  bool OpenUrl(const std::string&) override { return false; }

 private:
  // Remembered although nothing is drawn, so that code which saves and restores the cursor reads
  // back the shape it set.
  TCursorShape cursor_ = TCursorShape::Default;
};

TSilentBackend silentBackend;
TPlatformBackend* activeBackend = &silentBackend;

}  // namespace

TPlatformBackend& Backend() { return *activeBackend; }

void SetBackend(TPlatformBackend* backend) { activeBackend = backend ? backend : &silentBackend; }

// The initialiser reads the old backend before the body replaces it; read later, it would be the
// new one.
TScopedBackend::TScopedBackend(TPlatformBackend& backend) : previous_(&Backend()) {
  SetBackend(&backend);
}

TScopedBackend::~TScopedBackend() { SetBackend(previous_); }

}  // namespace quorvel
