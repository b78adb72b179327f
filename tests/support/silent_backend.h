// A backend that shows nothing and answers every question Yes, for the
// benchmarks and fuzzers, which must neither wait nor print.
#pragma once

#include <string>

#include "platform/backend.h"

namespace quorvel::testing {

class TSilentBackend final : public TPlatformBackend {
 public:
  void ShowMessageBox(const std::string&, const std::string&) override {}
  TMsgAnswer ShowConfirmBox(const std::string&, bool) override { return TMsgAnswer::Yes; }
  void ShowErrorBox(const std::string&, const std::string&) override {}
  bool RunOpenDialog(TOpenDialog&) override { return false; }
  TCursorShape CurrentCursor() const override { return cursor_; }
  void SetCursor(TCursorShape shape) override { cursor_ = shape; }
  bool OpenUrl(const std::string&) override { return false; }

 private:
  TCursorShape cursor_ = TCursorShape::Default;
};

}  // namespace quorvel::testing
