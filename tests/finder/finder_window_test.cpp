// The finder's window driven through Qt's event system on the offscreen
// platform: typing, the modes, faults, a long listing interrupted, the
// history, copying and saving. Boxes go to a scripted backend, so an
// unexpected one fails the test instead of waiting for a person.

#include "finder/finder_window.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "dictionary/UDict.h"
#include "engine/packed_entry.h"
#include "engine/word_store.h"
#include "tests/support/test_backend.h"
#include "tests/window/window_app.h"

namespace quorvel::finder {
namespace {

using testing::TTempDir;
using testing::TTestBackend;

// Words for the letter searches, and every one- and two-letter word, which
// give a phrase of a dozen letters hundreds of thousands of lines.
std::string Words() {
  // The longer words are linked by single letters for the variants and ladders, and tact, act, cat
  // and tac serve the letter modes. A test below checks the number of words, so a change here
  // changes it.
  std::string words = "lick lack lock luck lice cold cord card ward warm tact act cat tac\n";
  for (char a = 'a'; a <= 'z'; ++a) {
    words += std::string(1, a) + "\n";
    // The braces make a string of these three characters, a word and its line end.
    for (char b = 'a'; b <= 'z'; ++b) words += std::string{a, b, '\n'};
  }
  return words;
}

// A packed list whose words carry classes: tan is everyday (2), at common
// (4), ant rare (6), nat in no list (8).
std::string ClassedList() {
  std::string packed, previous;
  // Each entry is encoded against the word before it, starting from an empty one, so `previous`
  // moves on only after the entry is written. The words are in dictionary order.
  for (const auto& [word, wordClass] : std::vector<std::pair<std::string, TWordClass>>{
           {"a", 1}, {"ant", 6}, {"at", 4}, {"nat", 8}, {"tan", 2}}) {
    // The class is carried by three mark bits, which EncodeEntry takes as separate flags.
    const std::uint8_t marks = MarksOfClass(wordClass);
    packed += EncodeEntry(previous, word, marks & kMark40, marks & kMark20, marks & kMark10);
    packed += "\r\n";
    previous = word;
  }
  return packed;
}

// Gives each test its own folder, word list and scripted boxes. No window is made until Open is
// called, so a test can first point list_ at another list or prepare the folder the window will
// use.
class FinderWindowTest : public ::testing::Test {
 protected:
  FinderWindowTest() {
    // Qt needs its application object before the first widget is made.
    quorvel::testing::Application();
    // DicForm and WordDic live outside the fixture, so they are cleared before and after each test
    // to keep one test's dictionary out of the next.
    DicForm.reset();
    list_ = dir_.Write("words.txt", Words());
    WordDic = CreateDic(dir_.Dir());
  }
  ~FinderWindowTest() override {
    // The window goes first, while the dictionary still exists.
    window_.reset();
    WordDic.reset();
    DicForm.reset();
  }

  // Opens a window on list_ and history_ and waits until it is active and its first search has
  // ended. To open a second one, reset window_ first: the assignment builds the new window before
  // it destroys the old, so the old one's files might not be written yet. A reference from an
  // earlier Open is dead after the reset.
  TFinderWindow& Open() {
    window_ = std::make_unique<TFinderWindow>(list_, history_);
    window_->show();
    // Focus and shortcuts work in the active window, so the tests make it active and wait for
    // that.
    QApplication::setActiveWindow(window_.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    EXPECT_TRUE(WaitForAnswer());
    return *window_;
  }

  // Waiting runs the event loop, which lets the window go on receiving its answers. It gives up
  // after ten seconds and returns false, so callers assert the result.
  bool WaitForAnswer() {
    return QTest::qWaitFor([this] { return !window_->Searching(); }, 10000);
  }

  // Replaces the query with `text`, typed key by key.
  void Type(const QString& text) {
    // Each key changes the field, so the window meets every beginning of the text on the way and
    // must end with the answer to the last one.
    window_->QueryEdit->selectAll();
    QTest::keyClick(window_->QueryEdit, Qt::Key_Backspace);
    QTest::keyClicks(window_->QueryEdit, text);
  }

  // Runs the same query directly, without the window, and joins the lines as AllText does. The
  // options are those the window has now, so it should be in the mode asked for. The words come
  // from WordDic and not from the window's list, so this suits only tests that stay on words.txt.
  std::string Expected(TFinderMode mode, const std::string& text) {
    struct TText final : TLineSink {
      bool Add(std::string_view line, bool) override {
        // `text` here is the sink's own member, which hides the function's parameter of the same
        // name.
        text.append(line).push_back('\n');
        return true;
      }
      std::string text;
    } sink;
    TFinderQuery query = window_->Query();
    query.mode = mode;
    query.text = text;
    RunQuery(WordDic->Store(), query, sink);
    return sink.text;
  }

  TTempDir dir_;
  std::string list_;
  // Built from dir_, so dir_ must be declared before it. The folders in this path do not exist
  // until something is saved.
  std::string history_ = dir_.Dir() + "config/quorvel/finder-history";
  // Declared before window_, so it is destroyed after it and can still take a box the window
  // raises while closing.
  TTestBackend backend_;
  std::unique_ptr<TFinderWindow> window_;
};

// There is no history file yet, so the window starts in its first mode. The number of words is the
// 14 written out, 26 of one letter and 26 × 26 = 676 of two: 716.
TEST_F(FinderWindowTest, OpensOnTheListWithTheFocusInTheQuery) {
  TFinderWindow& window = Open();
  EXPECT_EQ(QApplication::focusWidget(), window.QueryEdit);
  EXPECT_EQ(window.Mode(), TFinderMode::Variants);
  EXPECT_TRUE(window.DictionaryLabel->text().contains(QString::fromStdString(list_)));
  EXPECT_TRUE(window.DictionaryLabel->text().endsWith(QStringLiteral("716 words")))
      << window.DictionaryLabel->text().toStdString();
}

TEST_F(FinderWindowTest, EachKeystrokeAnswersTheTextInTheField) {
  TFinderWindow& window = Open();
  QTest::keyClicks(window.QueryEdit, QStringLiteral("lick"));
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(window.Model().AllText(), "LACK\nLICE\nLOCK\nLUCK\n");
  EXPECT_EQ(window.CountLabel->text(), QStringLiteral("4 words"));
  // No three-letter word of the list is one letter away from lic, so the list must become empty
  // and not keep the answers to lick.
  QTest::keyClick(window.QueryEdit, Qt::Key_Backspace);
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(window.Model().AllText(), Expected(TFinderMode::Variants, "lic"));
}

// Ctrl with 1 to 8 gives the modes in the order of the enumeration, and the pages of options
// follow the same order. A mode put in the middle would move both.
TEST_F(FinderWindowTest, ModeShortcutsChooseTheModeAndKeepTheFocusInTheQuery) {
  TFinderWindow& window = Open();
  for (int n = 1; n <= 8; ++n) {
    // The focus is moved away each time, so the check at the end of the loop cannot pass on a
    // focus left over from the round before.
    window.AnswerView->setFocus();
    QTest::keyClick(&window, static_cast<Qt::Key>(Qt::Key_0 + n), Qt::ControlModifier);
    EXPECT_EQ(static_cast<int>(window.Mode()), n - 1);
    EXPECT_EQ(window.OptionsStack->currentIndex(), n - 1);
    EXPECT_EQ(QApplication::focusWidget(), window.QueryEdit);
  }
}

TEST_F(FinderWindowTest, AModeChosenInTheSelectorSendsTheFocusToTheQuery) {
  TFinderWindow& window = Open();
  window.ModeBox->setFocus();
  // One step down from Variants, the mode the window opens in, is Pattern.
  QTest::keyClick(window.ModeBox, Qt::Key_Down);
  EXPECT_EQ(window.Mode(), TFinderMode::Pattern);
  EXPECT_EQ(QApplication::focusWidget(), window.QueryEdit);
}

TEST_F(FinderWindowTest, AFaultShowsBesideTheFieldWithAnEmptyListAndNoBox) {
  TFinderWindow& window = Open();
  window.SetMode(TFinderMode::Pattern);
  // The fault appears as soon as the text is typed and the old answers go with it. No box is
  // scripted, so raising one would fail the test.
  Type(QStringLiteral("l[ab"));
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(window.FaultLabel->text(), QStringLiteral("the set '[ab' is not closed with ']'"));
  EXPECT_EQ(window.Model().rowCount(), 0);
  // Closing the set clears the fault without any other action. The set stands for a or b, and both
  // la and lb are among the two-letter words.
  QTest::keyClick(window.QueryEdit, Qt::Key_BracketRight);
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(window.FaultLabel->text(), QString());
  EXPECT_EQ(window.Model().AllText(), Expected(TFinderMode::Pattern, "l[ab]"));
  EXPECT_EQ(window.Model().AllText(), "LA\nLB\n");
}

TEST_F(FinderWindowTest, TypingDuringALongListingShowsTheNewAnswerAlone) {
  TFinderWindow& window = Open();
  window.SetMode(TFinderMode::Phrases);
  QSignalSpy batches(&window, &TFinderWindow::AnswerShown);
  Type(QStringLiteral("abcdefghijkl"));
  // The listing is under way once its first lines are shown.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Model().rowCount() > 0; }, 10000));
  // The test means something only while the long search still runs. Should it ever finish this
  // early, this line says so instead of letting the rest pass for nothing.
  ASSERT_TRUE(window.Searching());
  Type(QStringLiteral("cat"));
  ASSERT_TRUE(WaitForAnswer());
  // Lines of the long listing that were on their way when the text changed must not appear among
  // the new ones, and the count must be that of the new answer.
  EXPECT_EQ(window.Model().AllText(), Expected(TFinderMode::Phrases, "cat"));
  EXPECT_EQ(window.CountLabel->text(), QString::fromStdString(CountLine(
                                           TFinderMode::Phrases, window.Model().Answers().size())));
}

TEST_F(FinderWindowTest, EscapeStopsTheListingAndSaysSo) {
  TFinderWindow& window = Open();
  window.SetMode(TFinderMode::Phrases);
  Type(QStringLiteral("abcdefghijklmn"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Model().rowCount() > 0; }, 10000));
  ASSERT_TRUE(window.Searching());
  // Escape keeps the lines found so far. How many there are depends on timing, so only the end of
  // the count line is compared.
  QTest::keyClick(window.QueryEdit, Qt::Key_Escape);
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_TRUE(window.CountLabel->text().endsWith(QStringLiteral(" phrases (stopped)")))
      << window.CountLabel->text().toStdString();
}

TEST_F(FinderWindowTest, CopyAllTakesEveryAnswerWithoutItsMarks) {
  TFinderWindow& window = Open();
  window.SetMode(TFinderMode::SpellingBee);
  // OptionControl returns a general widget. The cast finds the spin box, and the check for null
  // comes before its use.
  auto* shortest = qobject_cast<QSpinBox*>(window.OptionControl(TFinderMode::SpellingBee, "min"));
  ASSERT_NE(shortest, nullptr);
  EXPECT_EQ(shortest->value(), 4);
  // At the default of 4 only TACT would answer. With 3 the list has rows enough to choose from
  // below.
  shortest->setValue(3);
  Type(QStringLiteral("tac"));
  ASSERT_TRUE(WaitForAnswer());
  ASSERT_TRUE(window.Model().Answers().Marked(0));
  // The mark is part of what the row displays and not of the line, which is why the clipboard text
  // below does not have it.
  EXPECT_TRUE(window.Model().data(window.Model().index(0)).toString().endsWith("pangram"));
  QTest::keyClick(window.AnswerView, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("TACT\nACT\nCAT\nTAC\n"));
  EXPECT_EQ(window.Model().AllText(), Expected(TFinderMode::SpellingBee, "tac"));

  window.AnswerView->setFocus();
  // Select adds to the selection, so rows 1 and 3 are chosen with row 2 left out between them.
  // They are copied in the order of the rows.
  window.AnswerView->selectionModel()->select(window.Model().index(1), QItemSelectionModel::Select);
  window.AnswerView->selectionModel()->select(window.Model().index(3), QItemSelectionModel::Select);
  QTest::keyClick(window.AnswerView, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ACT\nTAC\n"));
}

TEST_F(FinderWindowTest, OptionsAtTheirDefaultAreNotGivenAndOthersAre) {
  TFinderWindow& window = Open();
  window.SetMode(TFinderMode::Phrases);
  auto* limit = qobject_cast<QSpinBox*>(window.OptionControl(TFinderMode::Phrases, "limit"));
  ASSERT_NE(limit, nullptr);
  // A control at its default gives an empty value, which a query treats as not given. The box
  // shows words in place of a number for that state.
  EXPECT_EQ(window.Query().options.at("limit"), "");
  EXPECT_EQ(limit->text(), QStringLiteral("no limit"));
  EXPECT_EQ(window.Query().options.at("words"), "");
  limit->setValue(3);
  Type(QStringLiteral("abcdef"));
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(window.Query().options.at("limit"), "3");
  EXPECT_EQ(window.Model().Answers().size(), 3u);
  // An answer cut off by the limit is a finished one: the count line does not say it was stopped,
  // as it does after Escape.
  EXPECT_EQ(window.CountLabel->text(), QStringLiteral("3 phrases"));
}

TEST_F(FinderWindowTest, SaveAsksBeforeReplacingAFile) {
  TFinderWindow& window = Open();
  QTest::keyClicks(window.QueryEdit, QStringLiteral("lick"));
  ASSERT_TRUE(WaitForAnswer());
  const std::string path = dir_.Write("answers.txt", "old\n");
  // One answer is scripted for one box. With No the save reports false and the file keeps its old
  // text; with Yes it is replaced as a whole.
  backend_.ExpectConfirm(TMsgAnswer::No);
  EXPECT_FALSE(window.SaveAnswersTo(path));
  EXPECT_EQ(testing::ReadAll(path), "old\n");
  backend_.ExpectConfirm(TMsgAnswer::Yes);
  EXPECT_TRUE(window.SaveAnswersTo(path));
  EXPECT_EQ(testing::ReadAll(path), "LACK\nLICE\nLOCK\nLUCK\n");
  // This file does not exist, so nothing is asked and no answer is scripted.
  EXPECT_TRUE(window.SaveAnswersTo(dir_.File("new.txt")));
  EXPECT_EQ(testing::ReadAll(dir_.File("new.txt")), "LACK\nLICE\nLOCK\nLUCK\n");
}

TEST_F(FinderWindowTest, DoubleClickMakesTheWordTheQuery) {
  TFinderWindow& window = Open();
  QTest::keyClicks(window.QueryEdit, QStringLiteral("lick"));
  ASSERT_TRUE(WaitForAnswer());
  const QRect row = window.AnswerView->visualRect(window.Model().index(2));
  // A double click reaches a widget as a click followed by the double click, and both go to the
  // viewport, in whose coordinates visualRect is given. Row 2 is LOCK, after LACK and LICE, and
  // becomes the query in small letters.
  QTest::mouseClick(window.AnswerView->viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseDClick(window.AnswerView->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(window.QueryEdit->text(), QStringLiteral("lock"));
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(window.Model().AllText(), Expected(TFinderMode::Variants, "lock"));
}

TEST_F(FinderWindowTest, OpenSearchesAnotherListAndACancelledDialogKeepsTheOld) {
  TFinderWindow& window = Open();
  QTest::keyClicks(window.QueryEdit, QStringLiteral("lick"));
  ASSERT_TRUE(WaitForAnswer());
  // nullopt stands for a dialog that is cancelled: the list, the query and its answers stay as
  // they are.
  backend_.ExpectOpenDialog(std::nullopt);
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(window.Model().AllText(), "LACK\nLICE\nLOCK\nLUCK\n");
  const std::string other = dir_.Write("other.txt", "lick sick wick\n");
  backend_.ExpectOpenDialog(other);
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  // Nothing is typed after the new list is chosen. The text already in the field is searched again
  // in it.
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(window.Model().AllText(), "SICK\nWICK\n");
  EXPECT_TRUE(window.DictionaryLabel->text().startsWith(QString::fromStdString(other)));
  EXPECT_TRUE(window.DictionaryLabel->text().endsWith(QStringLiteral("3 words")));
}

TEST_F(FinderWindowTest, WordsAndQueriesBeyondAToZShowAndSearchAsTyped) {
  TFinderWindow& window = Open();
  // The list is in UTF-8, where each accented letter takes two bytes. The pattern "caf?" must
  // still take one as a single letter, and the answers must show its capital.
  const std::string french =
      dir_.Write("french.txt", "caf\xc3\xa9 cafard m\xc3\xa8re p\xc3\xa8re mare\n");
  backend_.ExpectOpenDialog(french);
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(WaitForAnswer());
  window.SetMode(TFinderMode::Pattern);
  const struct {
    QString typed;
    std::string answer;
    QString firstRow;
  } cases[] = {
      {QStringLiteral("caf?"), "CAF\xc3\x89\n", QString::fromUtf8("CAF\u00c9")},
      {QString::fromUtf8("?\u00e8re"), "M\xc3\x88RE\nP\xc3\x88RE\n",
       QString::fromUtf8("M\u00c8RE")},
  };
  for (const auto& c : cases) {
    window.QueryEdit->selectAll();
    QTest::keyClick(window.QueryEdit, Qt::Key_Backspace);
    // A key of a keyboard layout beyond ASCII, as a key event with its text.
    for (const QChar letter : c.typed) {
      QTest::sendKeyEvent(QTest::Click, window.QueryEdit, Qt::Key_unknown, QString(letter),
                          Qt::NoModifier);
    }
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(window.FaultLabel->text().isEmpty()) << window.FaultLabel->text().toStdString();
    EXPECT_EQ(window.Model().AllText(), c.answer) << c.typed.toStdString();
    EXPECT_EQ(window.Model().data(window.Model().index(0)).toString(), c.firstRow);
  }
  // The list still holds the answers to the last case. Copying must carry the accented capitals to
  // the clipboard unchanged.
  QTest::keyClick(window.AnswerView, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("M\u00c8RE\nP\u00c8RE\n"));
}

TEST_F(FinderWindowTest, CtrlQClosesTheWindow) {
  TFinderWindow& window = Open();
  QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
  // Closing hides the window but does not delete it; window_ still owns it, so it can be asked.
  EXPECT_FALSE(window.isVisible());
}

TEST_F(FinderWindowTest, HistoryStepsWithAltAndComesBackAtTheNextStart) {
  TFinderWindow& window = Open();
  QTest::keyClicks(window.QueryEdit, QStringLiteral("lick"));
  // Return puts the query into the history at once.
  QTest::keyClick(window.QueryEdit, Qt::Key_Return);
  window.SetMode(TFinderMode::Ladder);
  Type(QStringLiteral("cold warm"));
  QTest::keyClick(window.QueryEdit, Qt::Key_Return);
  window.SetMode(TFinderMode::Variants);
  Type(QStringLiteral("cord"));
  // cord was typed without Return. Alt+Up passes over the ladder query, which is of another mode,
  // and gives lick; a second step finds nothing older and leaves the field alone. Alt+Down then
  // gives back the unfinished cord.
  QTest::keyClick(window.QueryEdit, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(window.QueryEdit->text(), QStringLiteral("lick"));
  QTest::keyClick(window.QueryEdit, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(window.QueryEdit->text(), QStringLiteral("lick"));
  QTest::keyClick(window.QueryEdit, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(window.QueryEdit->text(), QStringLiteral("cord"));
  // Changing the mode keeps the text, so the window closes on a ladder of cord alone. That lacks
  // its second word, and yet mode and text come back at the next start.
  window.SetMode(TFinderMode::Ladder);
  ASSERT_TRUE(WaitForAnswer());
  window.close();
  // The old window must be gone before the next one reads the files.
  window_.reset();

  TFinderWindow& again = Open();
  EXPECT_EQ(again.Mode(), TFinderMode::Ladder);
  EXPECT_EQ(again.QueryEdit->text(), QStringLiteral("cord"));
  const std::vector<THistoryEntry> kept = again.History().Entries();
  // At least the two queries entered and the one at closing. The first two are checked by
  // position, so the size is asserted first.
  ASSERT_GE(kept.size(), 3u);
  EXPECT_EQ(kept[0], (THistoryEntry{TFinderMode::Variants, "lick"}));
  EXPECT_EQ(kept[1], (THistoryEntry{TFinderMode::Ladder, "cold warm"}));
}

TEST_F(FinderWindowTest, EachAnswerShowsItsClassAndRareOnesAreQuieter) {
  // Open reads list_, so the classed list must be in place before it is called.
  list_ = dir_.Write("classed.dic", ClassedList());
  TFinderWindow& window = Open();
  const TAnswerModel& model = window.Model();
  // The brush is taken from the palette and not written as a colour, so the test holds under
  // whatever palette the platform gives.
  const QBrush quieter = QGuiApplication::palette().brush(QPalette::PlaceholderText);
  const struct {
    TFinderMode mode;
    const char* text;
    std::vector<int> classes;  // by row
  } cases[] = {
      {TFinderMode::Anagram, "tna", {6, 8, 2}},   // ANT NAT TAN
      {TFinderMode::Phrases, "tana", {6, 8, 2}},  // A ANT, A NAT, A TAN: the rarest word's
      {TFinderMode::Words, "a-t 2", {4}},         // at, as the list holds it
  };
  for (const auto& c : cases) {
    window.SetMode(c.mode);
    Type(QString::fromLatin1(c.text));
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_EQ(model.rowCount(), static_cast<int>(c.classes.size())) << c.text;
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row);
      const std::string line(model.Answers().Line(static_cast<std::size_t>(row)));
      EXPECT_EQ(model.data(index, TAnswerModel::kClassRole).toInt(), c.classes[row]) << line;
      // The row shows the line, a middle dot and the class, while the line itself stays bare in
      // the model's answers.
      EXPECT_EQ(
          model.data(index).toString(),
          QStringLiteral("%1  \u00b7 %2").arg(QString::fromStdString(line)).arg(c.classes[row]));
      EXPECT_TRUE(model.data(index, Qt::ToolTipRole)
                      .toString()
                      .startsWith(QStringLiteral("Class %1 of 8").arg(c.classes[row])));
      // Common answers return no colour at all, which leaves the view to use its usual one.
      const QVariant colour = model.data(index, Qt::ForegroundRole);
      if (c.classes[row] >= TAnswerModel::kRareClass) {
        EXPECT_EQ(colour.value<QBrush>(), quieter) << line;
      } else {
        EXPECT_FALSE(colour.isValid()) << line;
      }
    }
  }
  // What is copied is the lines alone.
  EXPECT_EQ(model.AllText(), "at\n");
}

TEST_F(FinderWindowTest, OnAListWithoutClassesTheRowsAreTheLinesAlone) {
  TFinderWindow& window = Open();
  window.SetMode(TFinderMode::Anagram);
  Type(QStringLiteral("tca"));
  ASSERT_TRUE(WaitForAnswer());
  const TAnswerModel& model = window.Model();
  ASSERT_EQ(model.rowCount(), 3);
  for (int row = 0; row < model.rowCount(); ++row) {
    const QModelIndex index = model.index(row);
    EXPECT_EQ(model.data(index).toString().toStdString(),
              model.Answers().Line(static_cast<std::size_t>(row)));
    // An invalid value means the model has nothing to say for the role, so the view draws the row
    // as usual and shows no tooltip.
    for (const int role :
         {TAnswerModel::kClassRole, int{Qt::ForegroundRole}, int{Qt::ToolTipRole}}) {
      EXPECT_FALSE(model.data(index, role).isValid()) << role;
    }
  }
  // Filtering by class is not offered where the list has no classes.
  EXPECT_FALSE(window.ClassControls->CommonBox->isEnabled());
}

TEST_F(FinderWindowTest, TheClassControlsAreKeptForTheNextWindow) {
  list_ = dir_.Write("classed.dic", ClassedList());
  TFinderWindow& window = Open();
  TClassControls& controls = *window.ClassControls;
  EXPECT_FALSE(controls.CommonBox->isChecked());
  EXPECT_FALSE(controls.RankedBox->isChecked());
  controls.CommonBox->setChecked(true);
  // Class 6 still takes in ant and leaves out nat (8). Ranking then puts tan (2) before ant (6),
  // the reverse of the dictionary's order, so the answer shows both controls at work.
  controls.CommonClass->setValue(6);
  controls.RankedBox->setChecked(true);
  window.SetMode(TFinderMode::Anagram);
  Type(QStringLiteral("tna"));
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(window.Model().AllText(), "TAN\nANT\n");
  window.close();
  window_.reset();

  TFinderWindow& again = Open();
  EXPECT_TRUE(again.ClassControls->CommonBox->isChecked());
  EXPECT_EQ(again.ClassControls->CommonClass->value(), 6);
  EXPECT_TRUE(again.ClassControls->RankedBox->isChecked());
  EXPECT_EQ(again.Query().options.at("common"), "6");
  EXPECT_EQ(again.Query().options.at("ranked"), "1");
  // The mode and the text come from the history and the class controls from the settings. Together
  // they give the same answer with nothing typed.
  EXPECT_EQ(again.Model().AllText(), "TAN\nANT\n");
  // This time the window is destroyed without being closed, and the change must still have been
  // kept.
  again.ClassControls->RankedBox->setChecked(false);
  window_.reset();
  EXPECT_FALSE(Open().ClassControls->RankedBox->isChecked());
}

TEST_F(FinderWindowTest, SettingsThatCannotBeSavedSaySoWithoutABox) {
  list_ = dir_.Write("classed.dic", ClassedList());
  // A folder where the settings file would be.
  std::filesystem::create_directories(dir_.Dir() + "config/quorvel/finder-settings");
  TFinderWindow& window = Open();
  // Changing a control saves the settings straight away, so the message is there without waiting
  // for the event loop. The failure goes to the status bar, and a box would fail the test because
  // none is scripted.
  window.ClassControls->RankedBox->setChecked(true);
  EXPECT_TRUE(window.statusBar()->currentMessage().startsWith(
      QStringLiteral("The settings were not saved")))
      << window.statusBar()->currentMessage().toStdString();
  EXPECT_TRUE(std::filesystem::is_directory(dir_.Dir() + "config/quorvel/finder-settings"));
}

}  // namespace
}  // namespace quorvel::finder
