// The Qt backend's boxes and dialogs, opened for real and answered by a timer
// as a user would. A watchdog closes any box left open, so a test that goes
// wrong fails instead of waiting.

#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/qt/qt_display.h"
#include "tests/support/test_backend.h"
#include "tests/window/window_app.h"

namespace quorvel {
namespace {

using testing::TTempDir;

// Runs `answer` on the first modal window that opens, then leaves it to
// `answer` to close it. Whatever is still open after a few seconds is closed
// and counted as a failure.
class TModalAnswer {
 public:
  // Build the object before the call that opens the window: that call does not return until the
  // window closes, so only timers started beforehand can act meanwhile. The callback usually
  // refers to the test's locals and runs inside that call, while they are still alive.
  explicit TModalAnswer(std::function<void(QWidget&)> answer) : answer_(std::move(answer)) {
    testing::Application();
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || answered_) return;
      // The flag goes up before the callback runs, so the callback gets one window and no more. A
      // second modal window, such as a warning opened over a dialog, is left for the callback
      // itself to deal with.
      answered_ = true;
      answer_(*modal);
    });
    poll_.start();
    watchdog_.setSingleShot(true);
    // The failure is recorded first, then windows are closed from the top down until none is
    // modal, since a dialog may have another box above it. Closing them lets the blocked backend
    // call return and the test finish.
    QObject::connect(&watchdog_, &QTimer::timeout, [] {
      ADD_FAILURE() << "a modal window stayed open";
      while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    watchdog_.start(15000);
  }

  // Tests check this after the backend call, because a backend that returned the expected value
  // without showing a window would otherwise pass unnoticed.
  bool Answered() const { return answered_; }

 private:
  std::function<void(QWidget&)> answer_;
  // The connections name no receiver object, so they last as long as the timers do. As members,
  // the timers are destroyed with this object, and no later tick can reach a dead `this`.
  QTimer poll_;
  QTimer watchdog_;
  bool answered_ = false;
};

// The order in which the box lists its buttons need not be the order on screen, so they are sorted
// by the x of their top left corner in screen coordinates. The box must be shown first, because
// its layout gives the buttons their places.
std::vector<QAbstractButton*> ButtonsLeftToRight(const QMessageBox& box) {
  std::vector<QAbstractButton*> buttons;
  for (QAbstractButton* b : box.buttons()) buttons.push_back(b);
  std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
    return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
  });
  return buttons;
}

// What a box with or without Cancel should look like. Captions hold Qt's '&' mnemonic mark, so
// "&No" is the button that Alt+N presses; `escape` is the caption of the button that Esc stands
// for.
struct TConfirmLayout {
  bool withCancel;
  std::vector<QString> captions;
  QString escape;
};

// Esc must never mean Yes: it stands for Cancel where there is one and falls back to No where
// there is not. In both cases that is the last caption of the row.
TEST(QtConfirmBox, ButtonsStandInOrderWithYesDefaultAndEscapeLast) {
  testing::Application();
  const TConfirmLayout cases[] = {
      {true, {"&Yes", "&No", "Cancel"}, "Cancel"},
      {false, {"&Yes", "&No"}, "&No"},
  };
  for (const TConfirmLayout& c : cases) {
    SCOPED_TRACE(c.withCancel);
    std::unique_ptr<QMessageBox> box = MakeConfirmBox("Save x?", c.withCancel, nullptr);
    // Shown with show(), which returns at once, so the box can be examined here directly and needs
    // no TModalAnswer.
    box->show();
    EXPECT_EQ(box->windowTitle(), "Confirm");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->text(), "Save x?");
    std::vector<QString> captions;
    for (QAbstractButton* b : ButtonsLeftToRight(*box)) captions.push_back(b->text());
    EXPECT_EQ(captions, c.captions);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), "&Yes");
    ASSERT_NE(box->escapeButton(), nullptr);
    EXPECT_EQ(box->escapeButton()->text(), c.escape);
    box->close();
  }
}

struct TConfirmAnswerCase {
  const char* name;
  bool withCancel;
  std::function<void(QMessageBox&)> act;
  TMsgAnswer expected;
};

// Compares the whole caption, mnemonic mark included: "&No" finds the button, "No" gives nullptr.
// The cast relies on the box having only push buttons, as its standard ones are.
QPushButton* ButtonCaptioned(QMessageBox& box, const QString& caption) {
  for (QAbstractButton* b : box.buttons()) {
    if (b->text() == caption) return static_cast<QPushButton*>(b);
  }
  return nullptr;
}

TEST(QtConfirmBox, AnswersAsTheUserChose) {
  // Both helpers build an action to be run later on the open box. `click` keeps only the pointer
  // to its caption, which is fine for the string literals passed here but would not be for a
  // temporary string's characters.
  const auto key = [](Qt::Key k) { return [k](QMessageBox& box) { QTest::keyClick(&box, k); }; };
  const auto click = [](const char* caption) {
    return [caption](QMessageBox& box) { ButtonCaptioned(box, caption)->click(); };
  };
  const TConfirmAnswerCase cases[] = {
      {"Enter takes the default", true, key(Qt::Key_Return), TMsgAnswer::Yes},
      {"Esc with Cancel", true, key(Qt::Key_Escape), TMsgAnswer::Cancel},
      {"Esc without Cancel", false, key(Qt::Key_Escape), TMsgAnswer::No},
      {"Alt+N", true, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_N, Qt::AltModifier); },
       TMsgAnswer::No},
      {"No clicked", true, click("&No"), TMsgAnswer::No},
      {"Cancel clicked", true, click("Cancel"), TMsgAnswer::Cancel},
      {"Yes clicked", false, click("&Yes"), TMsgAnswer::Yes},
  };
  for (const TConfirmAnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    TQtBackend backend;
    TModalAnswer answer([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      // A failed ASSERT returns from this lambda only, not from the test. The window then stays
      // open until the watchdog closes it, which is what ends the ShowConfirmBox call below.
      ASSERT_NE(box, nullptr);
      c.act(*box);
    });
    EXPECT_EQ(backend.ShowConfirmBox("Save x?", c.withCancel), c.expected);
    EXPECT_TRUE(answer.Answered());
  }
}

struct TBoxCase {
  const char* name;
  std::function<void(TQtBackend&)> show;
  QMessageBox::Icon icon;
};

TEST(QtMessageBoxes, PlainAndErrorBoxesHaveTheirIconAndOneOk) {
  const TBoxCase cases[] = {
      {"plain", [](TQtBackend& b) { b.ShowMessageBox("Quorvel", "Dictionary file x not found"); },
       QMessageBox::NoIcon},
      {"error", [](TQtBackend& b) { b.ShowErrorBox("Quorvel", "Dictionary file x not found"); },
       QMessageBox::Critical},
  };
  for (const TBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    TQtBackend backend;
    TModalAnswer answer([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "Quorvel");
      EXPECT_EQ(box->text(), "Dictionary file x not found");
      EXPECT_EQ(box->icon(), c.icon);
      // Asserted rather than expected, because the next line reads the first button and must not
      // run on an empty list.
      ASSERT_EQ(box->buttons().size(), 1);
      EXPECT_EQ(box->buttons()[0]->text(), "OK");
      QTest::keyClick(box, Qt::Key_Return);
    });
    c.show(backend);
    EXPECT_TRUE(answer.Answered());
  }
}

TEST(QtOpenDialog, OpensAsSetUpAndTakesANameWithoutItsExtensionInANonAsciiFolder) {
  TTempDir dir;
  // The escapes are the two UTF-8 bytes of an o with diaeresis. They take the folder name through
  // both conversions: from bytes to Qt's string when the dialog opens, and back to bytes in
  // FileName.
  const std::string folder = dir.File("W\xc3\xb6rter");
  std::filesystem::create_directory(folder);
  dir.Write("W\xc3\xb6rter/Full.dic", "lick\n");
  TOpenDialog dialog;
  dialog.Title = "Select Large dictionary";
  dialog.Filter = "Dictionaries (*.dic)|*.dic|Text files (*.txt)|*.txt|Any file (*.*)|*.*";
  dialog.DefaultExt = "*.dic";
  dialog.InitialDir = folder;

  TQtBackend backend;
  TModalAnswer answer([&](QWidget& modal) {
    auto* box = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Select Large dictionary");
    EXPECT_EQ(box->directory().absolutePath(), QFile::decodeName(folder.c_str()));
    EXPECT_EQ(box->nameFilters(),
              QStringList({"Dictionaries (*.dic)", "Text files (*.txt)", "Any file (*)"}));
    EXPECT_EQ(box->fileMode(), QFileDialog::ExistingFile);
    // Typed without its extension (into the name box: selectFile leaves it
    // alone once it has the focus).
    auto* name = box->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("Full");
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    // Within one thread the call is direct: it has run to its end when invokeMethod returns.
    QMetaObject::invokeMethod(box, "accept");
  });
  ASSERT_TRUE(backend.RunOpenDialog(dialog));
  // The folder has no "Full", so the "dic" of the default extension is added to the typed name,
  // which gives the existing "Full.dic".
  EXPECT_EQ(dialog.FileName, folder + "/Full.dic");
}

// An open dialog takes only a file that exists: a name that none has gets
// Qt's "File not found" and the dialog stays open, so that nothing is
// remembered only to be reported as not found.
TEST(QtOpenDialog, RefusesANameThatNoFileHas) {
  TTempDir dir;
  TOpenDialog dialog;
  dialog.Filter = "Dictionaries (*.dic)|*.dic|Any file (*.*)|*.*";
  dialog.DefaultExt = "*.dic";
  dialog.InitialDir = dir.Dir();
  // A name from an earlier choice, outside the folder. It is there to show that a dialog that ends
  // without a choice leaves it alone.
  dialog.FileName = "/somewhere/Full.Dic";
  TQtBackend backend;
  QString warning;
  TModalAnswer answer([&](QWidget& modal) {
    auto* box = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(box, nullptr);
    auto* name = box->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("new");
    // The warning is a box of its own, answered as a user would.
    QTimer warned;
    warned.setInterval(10);
    QObject::connect(&warned, &QTimer::timeout, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Until the warning appears, the active modal window is the file dialog itself; the cast
      // then gives nullptr and the next tick tries again.
      if (!shown) return;
      warning = shown->text();
      shown->accept();
    });
    // Started before accept(), which does not return while the warning is open. TModalAnswer will
    // not close the warning, as it has already given its one answer.
    warned.start();
    QMetaObject::invokeMethod(box, "accept");
    warned.stop();
    // Still visible means that the refused name did not end the dialog. It then has to be rejected
    // here, or RunOpenDialog would go on waiting.
    EXPECT_TRUE(box->isVisible());
    box->reject();
  });
  EXPECT_FALSE(backend.RunOpenDialog(dialog));
  EXPECT_TRUE(warning.contains("File not found")) << warning.toStdString();
  EXPECT_EQ(dialog.FileName, "/somewhere/Full.Dic");
  // "new.dic" is what the typed name becomes with the default extension; refusing it must not
  // leave such a file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.dic")));
}

TEST(QtOpenDialog, AnExistingNameWithoutExtensionIsOpenedAsTyped) {
  TTempDir dir;
  dir.Write("words", "lick\n");
  TOpenDialog dialog;
  dialog.Filter = "Dictionaries (*.dic)|*.dic|Any file (*.*)|*.*";
  dialog.DefaultExt = "*.dic";
  dialog.InitialDir = dir.Dir();
  TQtBackend backend;
  TModalAnswer answer([&](QWidget& modal) {
    auto* box = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(box, nullptr);
    auto* name = box->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("words");
    QMetaObject::invokeMethod(box, "accept");
  });
  ASSERT_TRUE(backend.RunOpenDialog(dialog));
  // The extension is not added when the typed name already exists: the result is "words", not
  // "words.dic", even though the first filter shows only *.dic.
  EXPECT_EQ(dialog.FileName, dir.File("words"));
}

TEST(QtOpenDialog, CancelKeepsTheFileName) {
  TOpenDialog dialog;
  dialog.Title = "Select Large dictionary";
  dialog.FileName = "/somewhere/Full.Dic";
  TQtBackend backend;
  TModalAnswer answer([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
  EXPECT_FALSE(backend.RunOpenDialog(dialog));
  EXPECT_EQ(dialog.FileName, "/somewhere/Full.Dic");
}

struct TFilterCase {
  std::string filter;
  QStringList expected;
};

// Pairs are description, then patterns. Patterns the description already ends with are not
// repeated. Where it names only some, the full list is appended: "Words (*.txt)" with
// "*.txt;*.lst" becomes "Words (*.txt) (*.txt *.lst)", and Qt reads the last parentheses. A
// description without patterns yields no filter.
TEST(QtNameFilters, TurnBarSeparatedPairsIntoQtFilters) {
  const TFilterCase cases[] = {
      {"Dictionaries (*.dic)|*.dic", {"Dictionaries (*.dic)"}},
      // Qt reads the patterns from the description, so they must be there.
      {"Dictionaries|*.dic", {"Dictionaries (*.dic)"}},
      {"Words (*.txt)|*.txt;*.lst", {"Words (*.txt) (*.txt *.lst)"}},
      {"A (*.a)|*.a|B|*.b", {"A (*.a)", "B (*.b)"}},
      {"", {}},
      {"Lonely description", {}},
      // "*.*" is every file, names without a dot too.
      {"Any file (*.*)|*.*", {"Any file (*)"}},
      {"Any file|*.*", {"Any file (*)"}},
      {"Lists (*.txt;*.*)|*.txt;*.*", {"Lists (*.txt *)"}},
  };
  for (const TFilterCase& c : cases) {
    EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
  }
}

TEST(QtNameFilters, AnyFileShowsNamesWithoutADot) {
  const QStringList filters = QtNameFilters("Any file (*.*)|*.*");
  ASSERT_EQ(filters.size(), 1);
  // The patterns Qt applies: those in the parentheses at the end.
  const QString& filter = filters[0];
  const qsizetype open = filter.lastIndexOf('(');
  ASSERT_GE(open, 0);
  // For "Any file (*)" the part after the bracket is "*)", and dropping the last character leaves
  // "*". Had "*.*" been kept, "words" would not match, because that pattern demands a dot.
  const QStringList patterns = filter.mid(open + 1).chopped(1).split(' ');
  for (const char* name : {"words", "README.select-wordlist", "Full.Dic"}) {
    EXPECT_TRUE(QDir::match(patterns, name)) << name;
  }
}

struct TResolveCase {
  const char* name;
  const char* typed;  // inside the test's folder, which holds "words" and "Full.dic"
  const char* suffix;
  const char* expected;
};

TEST(ResolveChosenName, AddsTheDefaultExtensionOnlyToANewNameWithoutOne) {
  TTempDir dir;
  dir.Write("words", "lick\n");
  dir.Write("Full.dic", "lick\n");
  // The folder's dot must not be taken for an extension: in "a.b/mywords" the name itself has
  // none, so it still gets ".dic".
  std::filesystem::create_directory(dir.File("a.b"));
  const TResolveCase cases[] = {
      {"existing, no extension", "words", "dic", "words"},
      {"new, no extension", "mywords", "dic", "mywords.dic"},
      {"new, folder with a dot", "a.b/mywords", "dic", "a.b/mywords.dic"},
      {"new, with its own extension", "mywords.txt", "dic", "mywords.txt"},
      {"existing, with extension", "Full.dic", "dic", "Full.dic"},
      {"no default extension", "mywords", "", "mywords"},
  };
  for (const TResolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Dir() ends in '/', so typed and expected names can simply be appended.
    const QString folder = QString::fromStdString(dir.Dir());
    EXPECT_EQ(ResolveChosenName(folder + c.typed, c.suffix), folder + c.expected);
  }
}

// The extension may come as a pattern, with a dot or bare; all three give "dic". "*.*" gives an
// empty suffix, since a star is no extension to add to a name.
TEST(QtDefaultSuffix, TakesTheExtensionOutOfAPattern) {
  const std::pair<std::string, QString> cases[] = {
      {"*.dic", "dic"}, {".dic", "dic"}, {"dic", "dic"}, {"", ""}, {"*.*", ""}};
  for (const auto& [ext, suffix] : cases) EXPECT_EQ(QtDefaultSuffix(ext), suffix) << ext;
}

// Takes the desktop's place for the schemes it is set up for.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  explicit TUrlCatcher(const QStringList& schemes) : schemes_(schemes) {
    // Qt calls the handler by its slot name, so `Open` must stay a slot taking a QUrl, and the
    // string must change with it.
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  // URL handlers are registered for the whole process. Left in place, they would still name this
  // object after its end, and the next case sets up a catcher of its own.
  ~TUrlCatcher() override {
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> Opened;

 public slots:
  void Open(const QUrl& url) { Opened << url; }

 private:
  QStringList schemes_;
};

struct TUrlCase {
  std::string given;
  QString scheme;
  QString pathOrHost;
};

// A bare path must arrive as a file URL, equal to the one given in URL form: "%20" and a plain
// space both end as a space in the local path. The catcher also keeps the test from starting a
// real browser.
TEST(QtOpenUrl, HandsTheAddressToTheDesktop) {
  testing::Application();
  const TUrlCase cases[] = {
      {"file:///opt/Quorvel%20files/about.html", "file", "/opt/Quorvel files/about.html"},
      {"/opt/Quorvel files/about.html", "file", "/opt/Quorvel files/about.html"},
      {"/opt/W\xc3\xb6rter/about.html", "file", QString::fromUtf8("/opt/W\xc3\xb6rter/about.html")},
      {"https://quorvel.example.org/", "https", "quorvel.example.org"},
  };
  for (const TUrlCase& c : cases) {
    SCOPED_TRACE(c.given);
    TUrlCatcher catcher({"file", "https"});
    TQtBackend backend;
    backend.OpenUrl(c.given);
    ASSERT_EQ(catcher.Opened.size(), 1);
    const QUrl& url = catcher.Opened[0];
    EXPECT_EQ(url.scheme(), c.scheme);
    EXPECT_EQ(c.scheme == "file" ? url.toLocalFile() : url.host(), c.pathOrHost);
  }
}

// The check runs before Qt starts, so it needs no application object.
TEST(QtDisplay, MissingOnlyWhenThePlatformNeedsOneAndNoneIsSet) {
  // A display variable set to "" counts as unset. In a list such as "wayland;offscreen" one
  // platform that needs no display is enough, and text after ':' is not part of the name. A
  // "-platform" argument wins over the environment; without a value it changes nothing, and
  // "offscreen" alone is no option.
  struct {
    std::map<std::string, std::string> environment;
    std::vector<std::string> args;
    bool missing;
  } const cases[] = {
      {{}, {}, true},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, true},
      {{{"DISPLAY", ":0"}}, {}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
      {{{"QT_QPA_PLATFORM", "xcb"}}, {}, true},
      {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, {}, true},
      {{{"QT_QPA_PLATFORM", "wayland-egl"}}, {}, true},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
      {{{"QT_QPA_PLATFORM", "offscreen:fontconfig"}}, {}, false},
      {{{"QT_QPA_PLATFORM", "wayland;offscreen"}}, {}, false},
      {{{"QT_QPA_PLATFORM", "minimal"}}, {}, false},
      {{}, {"-platform", "offscreen"}, false},
      {{}, {"--platform", "vnc"}, false},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, {"-platform", "xcb"}, true},
      {{}, {"-platform"}, true},
      {{}, {"offscreen"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment) + " " + ::testing::PrintToString(c.args));
    std::vector<std::string> args{"quorvel"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers go into the strings of `args`, so they are taken only after the last insertion,
    // which could have moved the strings.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Answers as getenv does: nullptr for a name that is not set, but "" for one set to nothing,
    // so the two cases stay distinct for the check.
    const auto environment = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    const std::optional<std::string> message =
        MissingDisplayMessage(static_cast<int>(args.size()), argv.data(), environment);
    EXPECT_EQ(message.has_value(), c.missing);
    if (message) {
      EXPECT_EQ(message->find('\n'), std::string::npos);
      EXPECT_NE(message->find("xvfb-run quorvel"), std::string::npos);
    }
  }
}

TEST(QtBackendCursor, HourGlassIsAnOverrideCursorUntilRestored) {
  testing::Application();
  TQtBackend backend;
  backend.SetCursor(TCursorShape::HourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Setting the shape it already has stacks nothing.
  backend.SetCursor(TCursorShape::HourGlass);
  // Qt keeps override cursors on a stack. Had the second HourGlass pushed another, this single
  // restore would uncover the first and the override cursor would not be null below.
  backend.SetCursor(TCursorShape::Default);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(backend.CurrentCursor(), TCursorShape::Default);
}

}  // namespace
}  // namespace quorvel

#include "qt_backend_test.moc"
