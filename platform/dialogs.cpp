/*
 * Forwards each request to whichever backend is active at the time of the call; ShowMessage also
 * supplies the application's title as caption.
 */
#include "platform/dialogs.h"

#include "platform/application.h"
#include "platform/backend.h"

namespace quorvel {

void ShowMessage(const std::string& text) { Backend().ShowMessageBox(ApplicationTitle(), text); }

TMsgAnswer ConfirmDlg(const std::string& text, bool withCancel) {
  return Backend().ShowConfirmBox(text, withCancel);
}

bool TOpenDialog::Execute() { return Backend().RunOpenDialog(*this); }

}  // namespace quorvel
