/*
 * Stands in for the user in tests: the Expect methods queue steps, and each box, dialog or URL
 * call becomes an event that goes through Take. Take records the event, then either removes the
 * matching front step, whose values shape the call's result, or reports a surprise and leaves the
 * caller to its fallback answer. Steps have to be queued before the call they answer, because
 * nothing here waits. Cursor changes are recorded too, but the script has no steps for them.
 */
#include "tests/support/scripted_backend.h"

#include <iostream>

#include "platform/dialogs.h"

namespace quorvel {
namespace {

const char* KindName(TScriptedBackend::TKind kind) {
  switch (kind) {
    case TScriptedBackend::TKind::Message:
      return "message box";
    case TScriptedBackend::TKind::Confirm:
      return "confirmation box";
    case TScriptedBackend::TKind::Error:
      return "error box";
    case TScriptedBackend::TKind::OpenDialog:
      return "open-file dialog";
    case TScriptedBackend::TKind::OpenUrl:
      return "URL opening";
  }
  return "?";
}

}  // namespace

TScriptedBackend::TScriptedBackend()
    : OnUnexpected([](const std::string& what) { std::cerr << "unexpected: " << what << '\n'; }) {}

TScriptedBackend::~TScriptedBackend() {
  // The handler is a plain member, not a virtual method, so one installed by a derived class still
  // receives these reports here.
  for (const TStep& step : script_) {
    OnUnexpected(std::string("expected ") + KindName(step.kind) + " never came");
  }
}

void TScriptedBackend::ExpectMessage() { script_.push_back(TStep{TKind::Message}); }
void TScriptedBackend::ExpectError() { script_.push_back(TStep{TKind::Error}); }
void TScriptedBackend::ExpectConfirm(TMsgAnswer answer) {
  script_.push_back(TStep{TKind::Confirm, answer});
}
void TScriptedBackend::ExpectOpenDialog(std::optional<std::string> choice) {
  script_.push_back(TStep{TKind::OpenDialog, TMsgAnswer::No, std::move(choice)});
}
void TScriptedBackend::ExpectOpenUrl(bool opens) {
  script_.push_back(TStep{TKind::OpenUrl, TMsgAnswer::No, std::nullopt, opens});
}

TScriptedBackend::TEvent TScriptedBackend::MakeEvent(TKind kind, std::string caption,
                                                     std::string text) {
  TEvent event;
  event.kind = kind;
  event.caption = std::move(caption);
  event.text = std::move(text);
  return event;
}

std::optional<TScriptedBackend::TStep> TScriptedBackend::Take(TKind kind, const TEvent& event) {
  // Recorded before the check, so Events holds the surprises too.
  Events.push_back(event);
  // A mismatch leaves the front step in place. With a confirmation scripted, a message box is
  // reported, and the confirmation can still be answered afterwards.
  if (script_.empty() || script_.front().kind != kind) {
    std::string what =
        std::string(KindName(kind)) + " \"" + event.caption + "\": \"" + event.text + "\"";
    if (!script_.empty())
      what += std::string(" while expecting a ") + KindName(script_.front().kind);
    OnUnexpected(what);
    return std::nullopt;
  }
  TStep step = script_.front();
  script_.pop_front();
  return step;
}

void TScriptedBackend::ShowMessageBox(const std::string& caption, const std::string& text) {
  Take(TKind::Message, MakeEvent(TKind::Message, caption, text));
}

TMsgAnswer TScriptedBackend::ShowConfirmBox(const std::string& text, bool withCancel) {
  TEvent event = MakeEvent(TKind::Confirm, "Confirm", text);
  event.withCancel = withCancel;
  const auto step = Take(TKind::Confirm, event);
  // An unexpected box is answered as Esc would answer it.
  if (!step) return withCancel ? TMsgAnswer::Cancel : TMsgAnswer::No;
  return step->answer;
}

void TScriptedBackend::ShowErrorBox(const std::string& caption, const std::string& text) {
  Take(TKind::Error, MakeEvent(TKind::Error, caption, text));
}

bool TScriptedBackend::RunOpenDialog(TOpenDialog& dialog) {
  // The event is filled before the dialog is changed, so fileName keeps the name the caller passed
  // in.
  TEvent event = MakeEvent(TKind::OpenDialog, dialog.Title, dialog.InitialDir);
  event.filter = dialog.Filter;
  event.defaultExt = dialog.DefaultExt;
  event.fileName = dialog.FileName;
  const auto step = Take(TKind::OpenDialog, event);
  // A surprise and a scripted cancel look the same to the caller: false, with FileName untouched.
  if (!step || !step->choice) return false;
  dialog.FileName = *step->choice;
  return true;
}

void TScriptedBackend::SetCursor(TCursorShape shape) {
  cursor_ = shape;
  CursorChanges.push_back(shape);
}

bool TScriptedBackend::OpenUrl(const std::string& url) {
  const auto step = Take(TKind::OpenUrl, MakeEvent(TKind::OpenUrl, "", url));
  return step && step->opens;
}

}  // namespace quorvel
