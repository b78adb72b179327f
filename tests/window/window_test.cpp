// The main window driven through Qt's event system: keys, clicks, resizing,
// and what its creation shows when the dictionary cannot be had. Every box
// goes to a scripted backend, so an unexpected one fails the test instead of
// waiting for a person.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dictionary/UDict.h"
#include "mainwindow/U_Quorvel.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "resources/resources.h"
#include "tests/support/test_backend.h"
#include "tests/window/window_app.h"

namespace quorvel {
namespace {

using testing::TTempDir;
using testing::TTestBackend;
using TKind = TScriptedBackend::TKind;

// The variants of "Lick" in the small dictionary below, as Memo2 shows them.
const QString kLickVariants = "LACK\nLICE\nLOCK\nSICK\nTICK";

// The fixture behind the window tests. A test first writes the files it needs into dir_ and
// scripts the expected boxes on backend_, and then calls CreateForm, because loading the
// dictionary can already raise boxes. After that it drives the widgets and compares what they show
// or what backend_.Events recorded.
class WindowTest : public ::testing::Test {
 protected:
  // Qt needs the application object before any widget is made, so it is requested here and not
  // left to the test body. DicForm is a global shared between tests; clearing it keeps one test's
  // state out of the next.
  WindowTest() {
    testing::Application();
    DicForm.reset();
  }
  ~WindowTest() override {
    // This body runs before the members are destroyed, so the window has to be reset by hand: left
    // to its member destructor, it would outlive the dictionary it searches.
    form_.reset();
    WordDic.reset();
    DicForm.reset();
  }

  // A program folder holding a small plain-text Full.Dic.
  void WriteDictionary() { dir_.Write("Full.Dic", "lick lack lock lick sick tick lice\n"); }

  // Makes the shared dictionary for the test's program folder and then the
  // window, as the program's start does.
  TForm1& CreateForm() {
    // The temporary folder plays the program folder, so Full.Dic, Dic.ini and about.html are all
    // looked for there. A test that calls this twice must reset form_ first; otherwise the old
    // window is still alive while WordDic is replaced and the new window is built.
    WordDic = CreateDic(dir_.Dir());
    form_ = std::make_unique<TForm1>();
    return *form_;
  }

  // Shows the window and waits until it has the keyboard focus.
  void ShowActive(TForm1& form) {
    // Needed before a test relies on QApplication::focusWidget(), which is null while no window is
    // active. The assertion inside leaves just this helper, so after a timeout the calling test
    // still goes on.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // Members are destroyed in reverse order, so the folder and the backend outlast form_ even if it
  // is still set.
  TTempDir dir_;
  TTestBackend backend_;
  std::unique_ptr<TForm1> form_;
};

// One way to press Enter; the name serves only to label a failure.
struct TEnterCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// Edit1 starts with "Lick". Memo2 is emptied before each key, so no search would leave it blank
// and a double search would list the variants twice. LICE comes second although it stands last in
// the file: the results are sorted, and neither the repeated "lick" nor the searched word itself
// appears.
TEST_F(WindowTest, EnterInEdit1SearchesOnceWhateverTheModifiers) {
  WriteDictionary();
  TForm1& form = CreateForm();
  const TEnterCase cases[] = {
      {"Enter", Qt::Key_Return, Qt::NoModifier},
      {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier},
      {"Alt+Enter", Qt::Key_Return, Qt::AltModifier},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
  };
  for (const TEnterCase& c : cases) {
    SCOPED_TRACE(c.name);
    form.Memo2->clear();
    // Made anew in each turn, so its count starts at zero. QLineEdit emits returnPressed when it
    // handles Enter itself, which makes the signal a witness that the key got through.
    QSignalSpy returnPressed(form.Edit1, &QLineEdit::returnPressed);
    QTest::keyClick(form.Edit1, c.key, c.modifiers);
    EXPECT_EQ(form.Memo2->toPlainText(), kLickVariants);
    EXPECT_EQ(form.Edit1->text(), "Lick");
    // The key is consumed: the edit box never sees it.
    EXPECT_EQ(returnPressed.count(), 0);
  }
}

TEST_F(WindowTest, OtherKeysInEdit1EditTheTextAndDoNotSearch) {
  WriteDictionary();
  TForm1& form = CreateForm();
  // Position 4 is the end of "Lick": Backspace leaves "Lic" and the typed letter makes "Lice".
  // That word has a variant in the dictionary, LICK, so a search set off by these keys would show
  // in Memo2.
  form.Edit1->setCursorPosition(4);
  QTest::keyClick(form.Edit1, Qt::Key_Backspace);
  QTest::keyClicks(form.Edit1, "e");
  EXPECT_EQ(form.Edit1->text(), "Lice");
  EXPECT_EQ(form.Memo2->toPlainText(), "");
}

TEST_F(WindowTest, EnterAtFirstFocusSearchesForLick) {
  WriteDictionary();
  TForm1& form = CreateForm();
  ShowActive(form);
  ASSERT_EQ(QApplication::focusWidget(), form.SearchBtn);
  // With a null widget QTest sends the key to whichever widget has the focus, so this follows the
  // path of a real key press instead of naming the button.
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
  EXPECT_EQ(form.Memo2->toPlainText(), kLickVariants);
}

TEST_F(WindowTest, TabVisitsTheControlsInOrderAndNeverTypesATab) {
  WriteDictionary();
  TForm1& form = CreateForm();
  ShowActive(form);
  // The round starts at SearchBtn, which has the focus first, and five Tabs lead back to it. Both
  // memos are editable, and a QPlainTextEdit takes Tab as a character unless told to change focus.
  const QWidget* expected[] = {form.Edit1, form.Memo2, form.ClearBtn, form.Memo1, form.SearchBtn};
  for (const QWidget* next : expected) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
  }
  EXPECT_FALSE(form.Memo1->toPlainText().contains('\t'));
  // Reaching Edit1 by Tab must not search, unlike a mouse click into it.
  EXPECT_EQ(form.Memo2->toPlainText(), "");
}

TEST_F(WindowTest, ClickIntoEdit1SearchesWithTheTextItHeld) {
  WriteDictionary();
  TForm1& form = CreateForm();
  QTest::mouseClick(form.Edit1, Qt::LeftButton);
  EXPECT_EQ(form.Memo2->toPlainText(), kLickVariants);
}

TEST_F(WindowTest, SearchingTwiceListsTheResultsTwice) {
  WriteDictionary();
  TForm1& form = CreateForm();
  QTest::mouseClick(form.SearchBtn, Qt::LeftButton);
  QTest::mouseClick(form.SearchBtn, Qt::LeftButton);
  // A second search appends after a line break; it neither clears the list nor drops duplicates.
  EXPECT_EQ(form.Memo2->toPlainText(), kLickVariants + '\n' + kLickVariants);
}

TEST_F(WindowTest, ResultsFollowWhatTheUserTypedIntoTheList) {
  WriteDictionary();
  TForm1& form = CreateForm();
  form.Memo2->setPlainText("my note");
  form.Edit1->setText("TICK");
  form.SearchBtn->click();
  // For TICK the dictionary holds LICK and SICK, each one letter away, while LICE differs in two.
  // The upper-case input matches lower-case words in the file, and the new lines go below the
  // user's own text.
  EXPECT_EQ(form.Memo2->toPlainText(), "my note\nLICK\nSICK");
}

TEST_F(WindowTest, ClearListEmptiesTheResults) {
  WriteDictionary();
  TForm1& form = CreateForm();
  form.SearchBtn->click();
  // Without this check, a search that found nothing would let the clearing below pass unnoticed.
  ASSERT_FALSE(form.Memo2->toPlainText().isEmpty());
  QTest::mouseClick(form.ClearBtn, Qt::LeftButton);
  EXPECT_EQ(form.Memo2->toPlainText(), "");

  // Enter on the focused button does the same.
  ShowActive(form);
  form.SearchBtn->click();
  form.ClearBtn->setFocus();
  QTest::keyClick(form.ClearBtn, Qt::Key_Return);
  EXPECT_EQ(form.Memo2->toPlainText(), "");
}

TEST_F(WindowTest, ResizeStretchesTheResultsAndKeepsTheCreditLineAlongTheBottom) {
  WriteDictionary();
  TForm1& form = CreateForm();
  form.show();
  // Turns a design measure into pixels, rounding each one on its own. The exact comparisons below
  // hold only while the window rounds the same way.
  const auto scaled = [&](int design) {
    return static_cast<int>(std::lround(design * form.Scale()));
  };
  const QRect edit = form.Edit1->geometry();
  const QRect memo1 = form.Memo1->geometry();
  const QPoint memo2 = form.Memo2->pos();
  // form.size() is read when the list is built, before the first resize, so the last turn returns
  // to the starting size. The places kept above come from before the loop, so drift that builds up
  // over several resizes shows as well.
  for (const QSize size : {QSize(1500, 1100), QSize(900, 640), form.size()}) {
    SCOPED_TRACE(size.width());
    form.resize(size);
    const QRect credit = form.StaticText1->geometry();
    // At scale 1 and 1500 x 1100 the credit line starts at 1077 and is 23 high, and the panel
    // takes the 1077 above it. Memo2 then ends at 1401 across and 1058 down, keeping margins of 99
    // and 19.
    EXPECT_EQ(credit, QRect(0, size.height() - scaled(23), size.width(), scaled(23)));
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 0, size.width(), credit.top()));
    const QRect results = form.Memo2->geometry();
    EXPECT_EQ(results.topLeft(), memo2);
    EXPECT_EQ(form.Panel1->width() - (results.x() + results.width()), scaled(99));
    EXPECT_EQ(form.Panel1->height() - (results.y() + results.height()), scaled(19));
    EXPECT_EQ(form.Edit1->geometry(), edit);
    EXPECT_EQ(form.Memo1->geometry(), memo1);
  }
}

TEST_F(WindowTest, StartsAtTheDesignedPlacesAndSettings) {
  WriteDictionary();
  TForm1& form = CreateForm();
  EXPECT_EQ(form.windowTitle(), "Quorvel");
  EXPECT_EQ(form.Edit1->text(), "Lick");
  EXPECT_EQ(form.Memo2->toPlainText(), "");
  // Line breaks in the plain text separate paragraphs, not wrapped lines, so the count does not
  // depend on the width or the font.
  EXPECT_EQ(form.Memo1->toPlainText().split('\n').size(), 10);
  EXPECT_EQ(form.Memo1->palette().color(QPalette::Base), QColor(255, 255, 234));
  EXPECT_EQ(form.Memo2->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(form.Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(form.Memo1->isReadOnly());
  EXPECT_FALSE(form.Memo2->isReadOnly());
  EXPECT_TRUE(form.Label2->wordWrap());
  EXPECT_EQ(form.StaticText1->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(form.StaticText1->font().bold());
  EXPECT_TRUE(form.StaticText1->font().underline());
  EXPECT_EQ(form.StaticText1->text().toStdString(), std::string(CreditLine()));
  // The client area is the designed 1011 x 715, scaled like every place.
  EXPECT_NEAR(form.width(), 1011 * form.Scale(), 1);
  EXPECT_NEAR(form.height(), 715 * form.Scale(), 1);
  // A place is compared exactly after rounding, whereas the client size above may be one pixel off
  // the unrounded product.
  EXPECT_EQ(form.SearchBtn->pos(), QPoint(static_cast<int>(std::lround(464 * form.Scale())),
                                          static_cast<int>(std::lround(464 * form.Scale()))));
}

TEST_F(WindowTest, Image1ShowsThePuzzlePicture) {
  WriteDictionary();
  TForm1& form = CreateForm();
  ASSERT_FALSE(form.Image1->pixmap().isNull());
  // The pixmap keeps its own pixel size; form.Scale() plays no part here.
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(386, 318));
}

TEST_F(WindowTest, CreditLineClickOpensTheAboutPageBesideTheProgram) {
  WriteDictionary();
  dir_.Write("about.html", "<title>About Quorvel</title>\n");
  TForm1& form = CreateForm();
  // The answer is scripted before the click, because the click handler asks for the page at once.
  // The backend receives the plain file path, not a file: address.
  backend_.ExpectOpenUrl();
  QTest::mouseClick(form.StaticText1, Qt::LeftButton);
  ASSERT_EQ(backend_.Events.size(), 1u);
  EXPECT_EQ(backend_.Events[0].kind, TKind::OpenUrl);
  EXPECT_EQ(backend_.Events[0].text, dir_.File("about.html"));
}

TEST_F(WindowTest, CreditLineClickWithoutTheAboutPageSaysItIsMissing) {
  WriteDictionary();
  TForm1& form = CreateForm();
  backend_.ExpectMessage();
  QTest::mouseClick(form.StaticText1, Qt::LeftButton);
  // A single event shows that the file is looked for first: with no page there, no attempt to open
  // it is made.
  ASSERT_EQ(backend_.Events.size(), 1u);
  EXPECT_EQ(backend_.Events[0].kind, TKind::Message);
  EXPECT_EQ(backend_.Events[0].text, "About page " + dir_.File("about.html") + " not found");
}

// Without a browser (or xdg-open) the click would do nothing visible.
TEST_F(WindowTest, CreditLineClickThatCannotOpenThePageSaysSoAndNamesIt) {
  WriteDictionary();
  dir_.Write("about.html", "<title>About Quorvel</title>\n");
  TForm1& form = CreateForm();
  // The false makes the scripted opening fail. The attempt is recorded first and the message
  // follows it.
  backend_.ExpectOpenUrl(false);
  backend_.ExpectMessage();
  QTest::mouseClick(form.StaticText1, Qt::LeftButton);
  ASSERT_EQ(backend_.Events.size(), 2u);
  EXPECT_EQ(backend_.Events[0].kind, TKind::OpenUrl);
  EXPECT_EQ(backend_.Events[1].kind, TKind::Message);
  EXPECT_EQ(backend_.Events[1].text, "The about page " + dir_.File("about.html") +
                                         " could not be opened: no program to show it was "
                                         "found (xdg-open, from xdg-utils, and a web browser)");
}

TEST_F(WindowTest, CtrlQClosesTheWindowAndAsksNothing) {
  WriteDictionary();
  TForm1& form = CreateForm();
  // The shortcut is tried from a button and from both kinds of text box, since a focused editor
  // sees the keys first. Closing merely hides the window, which form_ still owns, so each turn can
  // show it again; a window that deleted itself on closing would break the second turn.
  for (QWidget* focus : {static_cast<QWidget*>(form.SearchBtn), static_cast<QWidget*>(form.Edit1),
                         static_cast<QWidget*>(form.Memo2)}) {
    SCOPED_TRACE(focus->metaObject()->className());
    ShowActive(form);
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
  }
  EXPECT_TRUE(backend_.Events.empty());
}

TEST_F(WindowTest, ShrinkingKeepsTheButtonsAndTheResultsInSight) {
  WriteDictionary();
  TForm1& form = CreateForm();
  form.show();
  form.resize(500, 350);
  // At scale 1 SearchBtn is designed at 464 down, but a window 350 high leaves a panel of 327. The
  // panel is measured after the resize, so the test holds whether the window moves its controls or
  // stops at a larger minimum size.
  const QRect panel = form.Panel1->rect();
  for (const QWidget* control :
       {static_cast<QWidget*>(form.SearchBtn), static_cast<QWidget*>(form.ClearBtn),
        static_cast<QWidget*>(form.Edit1)}) {
    EXPECT_TRUE(panel.contains(control->geometry())) << control->metaObject()->className();
  }
  const QRect results = form.Memo2->geometry();
  EXPECT_TRUE(panel.contains(results));
  EXPECT_GE(results.width(), static_cast<int>(100 * form.Scale()));
  EXPECT_GE(results.height(), static_cast<int>(200 * form.Scale()));
}

TEST_F(WindowTest, MissingDictionaryAsksThenSaysNotFoundAndTheWindowComesUp) {
  const std::string fullDic = dir_.File("Full.Dic");
  // An empty optional answers the dialog without a file. The message that follows names the
  // default Full.Dic in the program folder.
  backend_.ExpectOpenDialog(std::nullopt);
  backend_.ExpectMessage();
  TForm1& form = CreateForm();
  ASSERT_EQ(backend_.Events.size(), 2u);
  EXPECT_EQ(backend_.Events[0].kind, TKind::OpenDialog);
  EXPECT_EQ(backend_.Events[0].caption, "Select Large dictionary");
  EXPECT_EQ(backend_.Events[1].kind, TKind::Message);
  EXPECT_EQ(backend_.Events[1].text, "Dictionary file " + fullDic + " not found");

  form.show();
  EXPECT_TRUE(form.isVisible());
  // Searching without a loaded dictionary must simply find nothing, with no further box.
  form.SearchBtn->click();
  EXPECT_EQ(form.Memo2->toPlainText(), "");
}

TEST_F(WindowTest, FailedConfigurationWriteIsReportedAndTheWindowComesUp) {
  // A folder where Dic.ini belongs: the choice made in the dialog cannot be
  // written, and the chosen file must then not be loaded either.
  std::filesystem::create_directory(dir_.File("Dic.ini"));
  // The chosen file holds LACK and LOCK, both variants of "Lick". If it were loaded in spite of
  // the failed write, the search at the end would list them.
  const std::string chosen = dir_.Write("chosen.dic", "lick lack lock\n");
  backend_.ExpectOpenDialog(chosen);
  backend_.ExpectError();
  TForm1& form = CreateForm();
  ASSERT_EQ(backend_.Events.size(), 2u);
  EXPECT_EQ(backend_.Events[1].kind, TKind::Error);
  EXPECT_EQ(backend_.Events[1].caption, ApplicationTitle());
  EXPECT_EQ(backend_.Events[1].text, "Unable to write to " + dir_.File("Dic.ini") + ".");

  form.show();
  EXPECT_TRUE(form.isVisible());
  form.SearchBtn->click();
  EXPECT_EQ(form.Memo2->toPlainText(), "");
}

// Changes a file just before its first read, as another program that
// rewrites it in place would: the same size, other bytes, later times.
class TRewrittenUnderTheRead : public TFileSystem {
 public:
  TRewrittenUnderTheRead(std::string path, std::string text)
      : path_(std::move(path)), text_(std::move(text)) {}

 protected:
  // Acts once, on the first read through this object, whichever file that is. The descriptor is
  // already open by then, so the change falls between opening the file and getting its first
  // bytes, and the read below returns the new text.
  ssize_t ReadSome(int fd, void* buffer, std::size_t size) const override {
    if (!changed_) {
      changed_ = true;
      struct stat before;
      EXPECT_EQ(::stat(path_.c_str(), &before), 0);
      // Again until the clock has moved past the file's change time.
      for (struct stat now = before; now.st_ctim.tv_sec == before.st_ctim.tv_sec &&
                                     now.st_ctim.tv_nsec == before.st_ctim.tv_nsec;) {
        // Opened without O_TRUNC and written from offset 0, so the file keeps its size as long as
        // text_ is as long as the old content. File times can be coarser than two quick writes,
        // which is why one write may not be enough to move the change time.
        const int out = ::open(path_.c_str(), O_WRONLY);
        EXPECT_EQ(::pwrite(out, text_.data(), text_.size(), 0), static_cast<ssize_t>(text_.size()));
        ::close(out);
        EXPECT_EQ(::stat(path_.c_str(), &now), 0);
      }
    }
    return TFileSystem::ReadSome(fd, buffer, size);
  }

 private:
  std::string path_;
  std::string text_;
  // Mutable because ReadSome is const.
  mutable bool changed_ = false;
};

// A dictionary the load refuses, or one that changes while it is read, is
// reported in the standard error box; the window still comes up with its
// own text, and finds nothing.
TEST_F(WindowTest, RefusedOrChangingDictionaryIsReportedAndTheWindowKeepsItsText) {
  const std::string fullDic = dir_.File("Full.Dic");
  // The lengths are given for the byte strings because they contain zeros, at which a plain
  // literal would be cut off. The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so
  // the second case also checks that the longer mark is recognised.
  const struct {
    const char* what;
    std::string bytes;
    bool rewritten;
    std::string error;
  } cases[] = {
      {"UTF-16 without a mark", std::string("l\0i\0c\0k\0\n\0", 10), false,
       fullDic + " is UTF-16 text; save it as UTF-8 or ASCII."},
      {"UTF-32 with a mark", std::string("\xFF\xFE\0\0l\0\0\0", 8), false,
       fullDic + " is UTF-32 text; save it as UTF-8 or ASCII."},
      {"rewritten at the same size while read", "lick lack lock\n", true,
       "Cannot read file \"" + fullDic + "\". It changed while it was read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("Full.Dic", c.bytes);
    // Declared before scoped, so it outlives its installation. Its text has 15 bytes like the
    // dictionary it replaces, which leaves the size unable to betray the change.
    TRewrittenUnderTheRead rewriting(fullDic, "aaab aaab aaab\n");
    std::optional<TScopedFileSystem> scoped;
    if (c.rewritten) scoped.emplace(rewriting);
    // The backend lives through all turns, so old events are dropped to make the count below apply
    // to this case alone.
    backend_.Events.clear();
    backend_.ExpectError();
    TForm1& form = CreateForm();
    // The replaced file system is wanted for the load alone; the checks and the next turn's
    // writing go without it.
    scoped.reset();
    ASSERT_EQ(backend_.Events.size(), 1u);
    EXPECT_EQ(backend_.Events[0].kind, TKind::Error);
    EXPECT_EQ(backend_.Events[0].text, c.error);

    form.show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Edit1->text(), "Lick");
    EXPECT_FALSE(form.Memo1->toPlainText().isEmpty());
    form.SearchBtn->click();
    EXPECT_EQ(form.Memo2->toPlainText(), "");
    // The window must go before the next turn's CreateForm replaces the dictionary under it.
    form_.reset();
  }
}

// An object whose event handler fails the way a handler's file operation can.
class TFailingHandler : public QObject {
 public:
  // Throws for QEvent::User alone, so other events the object receives are handled normally.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw EInOutError("Disk gone");
    return QObject::event(event);
  }
};

TEST_F(WindowTest, ErrorEscapingAnEventHandlerIsReportedAndTheProgramGoesOn) {
  WriteDictionary();
  TForm1& form = CreateForm();
  TFailingHandler failing;
  QEvent event(QEvent::User);
  backend_.ExpectError();
  // sendEvent delivers at once through the application object's notify, so the exception has to be
  // caught there for this call to return. It does not take ownership, which allows an event on the
  // stack.
  QCoreApplication::sendEvent(&failing, &event);
  ASSERT_EQ(backend_.Events.size(), 1u);
  EXPECT_EQ(backend_.Events[0].kind, TKind::Error);
  EXPECT_EQ(backend_.Events[0].caption, ApplicationTitle());
  // The box text ends with a full stop that the thrown message lacks.
  EXPECT_EQ(backend_.Events[0].text, "Disk gone.");

  form.SearchBtn->click();
  EXPECT_EQ(form.Memo2->toPlainText(), kLickVariants);
}

// The same word on both sides of the conversion: as Qt text and as the engine's bytes.
struct TWordCase {
  QString text;
  std::string word;
};

// Uses no fixture, as it needs neither a window nor an application. A bare name leaves the lookup
// to the path; a full path is returned once the file beside the program is executable, so its mere
// presence is not enough.
TEST(WindowFinder, TheFinderBesideTheProgramElseTheOneOnThePath) {
  TTempDir dir;
  EXPECT_EQ(FinderProgram(dir.Dir()), "quorvel-finder");
  const std::string beside = dir.Write("quorvel-finder", "#!/bin/sh\n");
  EXPECT_EQ(FinderProgram(dir.Dir()), "quorvel-finder");  // not executable
  std::filesystem::permissions(beside, std::filesystem::perms::owner_all);
  EXPECT_EQ(FinderProgram(dir.Dir()), beside);
}

// Valid UTF-8 survives both directions. The lone byte E9 at the end is an unfinished UTF-8
// sequence, so the word is read as Latin-1 and shows as é. Such a word does not return unchanged:
// turned back, its four bytes become five.
TEST(WindowWords, CrossToTheEngineInUtf8) {
  const TWordCase cases[] = {
      {"Lick", "Lick"},
      {QString::fromUtf8("caf\xc3\xa9"), "caf\xc3\xa9"},
      // Beyond Latin-1 too: the capital I with a dot above.
      {QString::fromUtf8("L\xc4\xb0"
                         "CK"),
       "L\xc4\xb0"
       "CK"},
      {"", ""},
  };
  for (const TWordCase& c : cases) {
    EXPECT_EQ(WordFromText(c.text), c.word);
    EXPECT_EQ(TextFromWord(c.word), c.text);
  }
  // A word that is not UTF-8 (from a packed list in Latin-1) shows a
  // character a byte.
  EXPECT_EQ(TextFromWord("caf\xe9"), QString::fromUtf8("caf\xc3\xa9"));
}

}  // namespace
}  // namespace quorvel
