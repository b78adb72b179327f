// The backend that shows boxes, dialogs and cursors through Qt Widgets. The
// pieces a test wants to look at without a person at the screen (how a box is
// built, how a filter is converted) are plain functions beside it.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/backend.h"

class QMessageBox;

namespace quorvel {

// Converts a filter of description and pattern pairs separated by '|'
// ("Dictionaries (*.dic)|*.dic|Any file (*.*)|*.*") into Qt's name filters,
// one per pair. Qt takes a filter's patterns from the parentheses at its end,
// so each result ends with the pair's patterns in parentheses (';' between
// patterns becomes a space); a description that ends with the pair's own
// patterns gets the converted ones in their place. "*.*" means every file, as
// it does where such filters come from, so it becomes "*" and names without a
// dot show too. A description without a pattern is dropped.
QStringList QtNameFilters(const std::string& filter);

// The suffix a default extension stands for: "*.dic", ".dic" and "dic" all
// give "dic"; a pattern with wildcards left in it gives "".
QString QtDefaultSuffix(const std::string& defaultExt);

// The file that a name picked or typed in the open dialog may stand for: the
// name as it is when such a file exists or the name already has an extension
// (a dot in its last part), otherwise the name with "." + `suffix` added. An
// empty suffix adds nothing. So "/usr/share/dict/words" stays as it is, and
// "mywords" becomes "mywords.dic", which the dialog takes when it exists.
QString ResolveChosenName(const QString& chosen, const QString& suffix);

// The confirmation box, not yet shown: caption "Confirm", question icon,
// buttons "&Yes", "&No" and, when `withCancel`, "Cancel", left to right in
// that order whatever the desktop's button layout; Yes is the default, Esc
// answers Cancel, or No where there is no Cancel.
std::unique_ptr<QMessageBox> MakeConfirmBox(const QString& text, bool withCancel, QWidget* parent);

// The answer a closed confirmation box gives: the button clicked, or the
// escape button when the box was closed another way.
TMsgAnswer ConfirmAnswer(const QMessageBox& box);

// Text crossing from the engine's 8-bit strings to Qt and back. Messages hold
// file names, which come as the file system's bytes.
QString FromLocal8Bit(const std::string& text);

class TQtBackend final : public TPlatformBackend {
 public:
  // The window that boxes and dialogs open over; none until the main window
  // exists, so boxes shown during its creation stand on their own.
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }

  void ShowMessageBox(const std::string& caption, const std::string& text) override;
  TMsgAnswer ShowConfirmBox(const std::string& text, bool withCancel) override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  bool RunOpenDialog(TOpenDialog& dialog) override;
  TCursorShape CurrentCursor() const override { return cursor_; }
  void SetCursor(TCursorShape shape) override;
  bool OpenUrl(const std::string& url) override;

 private:
  QWidget* Parent() const { return mainWindow_.data(); }

  QPointer<QWidget> mainWindow_;
  TCursorShape cursor_ = TCursorShape::Default;
};

}  // namespace quorvel
