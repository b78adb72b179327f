// Message boxes and the open-file dialog, as the rest of the program calls
// them. Each goes to the active backend (backend.h).
#pragma once

#include <string>

namespace quorvel {

enum class TMsgAnswer;  // platform/backend.h

// The plain box with the application's title as caption, no icon and "OK".
void ShowMessage(const std::string& text);

// The confirmation box (see TPlatformBackend::ShowConfirmBox).
TMsgAnswer ConfirmDlg(const std::string& text, bool withCancel);

// The open-file dialog: the settings it opens with, and after Execute the name
// the user chose. It accepts only names of files that exist; a name typed
// without an extension may stand for the file with DefaultExt's.
class TOpenDialog {
 public:
  std::string Title;
  // Description and pattern pairs separated by '|', e.g. "Text (*.txt)|*.txt".
  std::string Filter;
  std::string DefaultExt;
  std::string InitialDir;
  std::string FileName;

  // Shows the dialog. Returns whether the user confirmed a name; FileName
  // holds it then, and keeps its previous value on cancel.
  bool Execute();
};

}  // namespace quorvel
