#include "platform/qt/qt_backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <utility>

#include "platform/dialogs.h"

namespace quorvel {
namespace {

// Keeps empty parts, so "a||b" gives "a", "" and "b", and an empty text gives one empty part.
// Dropping them would shift the description and pattern pairs that QtNameFilters reads by
// position.
std::vector<std::string> SplitBars(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    // Without a further bar, `bar` is npos, and the huge count that results is cut by substr to
    // the rest of the text.
    parts.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// The property that tells the confirmation box's buttons apart.
constexpr char kAnswerProperty[] = "quorvelAnswer";

QPushButton* AddAnswerButton(QMessageBox& box, const QString& caption, TMsgAnswer answer) {
  // All three share one role: QDialogButtonBox orders buttons by role in the
  // desktop's own way, but keeps buttons of one role in the order added.
  QPushButton* button = box.addButton(caption, QMessageBox::ActionRole);
  button->setProperty(kAnswerProperty, static_cast<int>(answer));
  return button;
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  QStringList result;
  const std::vector<std::string> parts = SplitBars(filter);
  // Steps pair by pair; the bound leaves out a last description that has no pattern part.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString description = QString::fromUtf8(parts[i]).trimmed();
    const QString given = QString::fromUtf8(parts[i + 1]).trimmed();
    if (given.isEmpty()) continue;
    // Works on a copy because replace changes its string and `given` is still needed below.
    // Collapsing blanks turns "*.dic; *.txt" into "*.dic *.txt", so the split yields no empty
    // pattern between them.
    const QString patterns = QString(given).replace(';', ' ').simplified();
    QStringList converted = patterns.split(' ');
    for (QString& pattern : converted) {
      if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
    }
    const QString tail = '(' + converted.join(' ') + ')';
    // The description may spell its patterns as given, with ';', or with spaces. "Any file (*.*)"
    // with "*.*" loses its "(*.*)" and ends as "Any file (*)" instead of naming the patterns
    // twice.
    for (const QString& givenTail : {'(' + given + ')', '(' + patterns + ')'}) {
      if (!description.endsWith(givenTail)) continue;
      description.chop(givenTail.size());
      description = description.trimmed();
      break;
    }
    result << (description.isEmpty() ? tail : description + ' ' + tail);
  }
  return result;
}

QString QtDefaultSuffix(const std::string& defaultExt) {
  QString suffix = QString::fromUtf8(defaultExt).trimmed();
  // The star has to go before the dot: "*.dic" becomes ".dic", then "dic". "*.*" is left as "*",
  // which the wildcard test turns into "".
  if (suffix.startsWith('*')) suffix.remove(0, 1);
  if (suffix.startsWith('.')) suffix.remove(0, 1);
  if (suffix.contains('*') || suffix.contains('?')) return {};
  return suffix;
}

QString ResolveChosenName(const QString& chosen, const QString& suffix) {
  if (suffix.isEmpty() || QFileInfo::exists(chosen)) return chosen;
  // Only the last part is searched for a dot, so a folder such as "/home/lists.old/" does not pass
  // for an extension. Without a slash lastIndexOf gives -1, and mid(0) takes the whole name.
  const QString name = chosen.mid(chosen.lastIndexOf('/') + 1);
  if (name.contains('.')) return chosen;
  return chosen + '.' + suffix;
}

std::unique_ptr<QMessageBox> MakeConfirmBox(const QString& text, bool withCancel, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(QStringLiteral("Confirm"));
  box->setIcon(QMessageBox::Question);
  box->setText(text);
  QPushButton* yes = AddAnswerButton(*box, QStringLiteral("&Yes"), TMsgAnswer::Yes);
  QPushButton* no = AddAnswerButton(*box, QStringLiteral("&No"), TMsgAnswer::No);
  QPushButton* escape = no;
  if (withCancel) {
    escape = AddAnswerButton(*box, QStringLiteral("Cancel"), TMsgAnswer::Cancel);
  }
  box->setDefaultButton(yes);
  box->setEscapeButton(escape);
  return box;
}

TMsgAnswer ConfirmAnswer(const QMessageBox& box) {
  const QAbstractButton* button = box.clickedButton();
  if (!button) button = box.escapeButton();
  if (!button) return TMsgAnswer::No;
  return static_cast<TMsgAnswer>(button->property(kAnswerProperty).toInt());
}

QString FromLocal8Bit(const std::string& text) {
  return QFile::decodeName(QByteArray::fromStdString(text));
}

void TQtBackend::ShowMessageBox(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, FromLocal8Bit(caption), FromLocal8Bit(text), QMessageBox::Ok,
                  Parent());
  box.exec();
}

TMsgAnswer TQtBackend::ShowConfirmBox(const std::string& text, bool withCancel) {
  std::unique_ptr<QMessageBox> box = MakeConfirmBox(FromLocal8Bit(text), withCancel, Parent());
  box->exec();
  return ConfirmAnswer(*box);
}

void TQtBackend::ShowErrorBox(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, FromLocal8Bit(caption), FromLocal8Bit(text),
                  QMessageBox::Ok, Parent());
  box.exec();
}

namespace {

// The open dialog: it takes only a file that exists, so that no name is
// remembered in Dic.ini only to be reported as not found. A name typed
// without an extension that names no file stands for the file with the
// default extension, when that one exists ("Full" for "Full.dic"). Qt's own
// default suffix would be added to a file that exists without one, such as
// /usr/share/dict/words, so it is applied here instead.
class TOpenFileBox final : public QFileDialog {
 public:
  TOpenFileBox(QWidget* parent, const QString& caption, const QString& folder, QString suffix)
      : QFileDialog(parent, caption, folder), suffix_(std::move(suffix)) {
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
  }

  // The file with the default extension that the typed name stood for, or
  // "" when the dialog's own choice holds.
  const QString& WithSuffix() const { return withSuffix_; }

  void accept() override {
    const QStringList typed = selectedFiles();
    if (typed.size() == 1 && !QFileInfo::exists(typed.front())) {
      const QString withSuffix = ResolveChosenName(typed.front(), suffix_);
      if (withSuffix != typed.front() && QFileInfo(withSuffix).isFile()) {
        withSuffix_ = withSuffix;
        QDialog::accept();
        return;
      }
    }
    // Refuses a name that no file has, with Qt's own message.
    QFileDialog::accept();
  }

 private:
  QString suffix_;
  QString withSuffix_;
};

}  // namespace

bool TQtBackend::RunOpenDialog(TOpenDialog& dialog) {
  TOpenFileBox box(Parent(), FromLocal8Bit(dialog.Title), FromLocal8Bit(dialog.InitialDir),
                   QtDefaultSuffix(dialog.DefaultExt));
  const QStringList filters = QtNameFilters(dialog.Filter);
  if (!filters.isEmpty()) box.setNameFilters(filters);
  if (!dialog.FileName.empty()) box.selectFile(FromLocal8Bit(dialog.FileName));
  if (box.exec() != QDialog::Accepted) return false;
  QString name = box.WithSuffix();
  if (name.isEmpty()) {
    const QStringList chosen = box.selectedFiles();
    if (chosen.isEmpty()) return false;
    name = chosen.front();
  }
  dialog.FileName = QFile::encodeName(name).toStdString();
  return true;
}

void TQtBackend::SetCursor(TCursorShape shape) {
  // Qt stacks override cursors: a second push for a repeated HourGlass would outlast the single
  // restore and leave the wait cursor showing.
  if (shape == cursor_) return;
  if (shape == TCursorShape::HourGlass) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  cursor_ = shape;
}

bool TQtBackend::OpenUrl(const std::string& url) {
  const QString text = FromLocal8Bit(url);
  // An absolute path is taken literally, so a '#' or '?' in a file name stays part of it; other
  // text may lack a scheme, which fromUserInput fills in.
  const QUrl target = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
  // False when Qt found no way to hand it on, such as xdg-open missing.
  return QDesktopServices::openUrl(target);
}

}  // namespace quorvel
