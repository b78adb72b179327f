// The main window unit: the window TForm1 with its controls and handlers, and
// the one-letter variant search it runs over the shared dictionary.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <string>

#include "search/variant_search.h"

namespace quorvel {

// The place of each control at the window's design density (120 pixels per
// inch, text height 23), as left, top, width and height in client pixels.
namespace layout {
inline constexpr QRect kClient{0, 0, 1011, 715};
inline constexpr int kCreditHeight = 23;
inline constexpr QRect kMemo1{32, 16, 601, 273};
inline constexpr QRect kImage1{32, 312, 386, 318};
inline constexpr QRect kLabel1{464, 320, 95, 23};
inline constexpr QRect kEdit1{464, 344, 169, 31};
inline constexpr QRect kLabel2{464, 408, 177, 49};
inline constexpr QRect kSearchBtn{464, 464, 169, 25};
inline constexpr QRect kClearBtn{464, 544, 169, 25};
inline constexpr QRect kMemo2{682, 40, 230, 633};
// Memo2 follows the panel's right and bottom edges at these distances.
inline constexpr int kMemo2RightMargin = 99;
inline constexpr int kMemo2BottomMargin = 19;
// The smallest client area: the buttons and a results list wide enough for a
// word stay in sight (the picture's foot may be cut off).
inline constexpr int kMinResultsWidth = 120;
inline constexpr QRect kMinClient{0, 0, kMemo2.left() + kMinResultsWidth + kMemo2RightMargin,
                                  kClearBtn.top() + kClearBtn.height() + 16 + kCreditHeight};
inline constexpr int kDesignDpi = 120;
inline constexpr int kDesignTextHeight = 23;
inline constexpr int kFontPixels = 20;
inline constexpr int kCreditFontPixels = 17;
}  // namespace layout

// The program's one window. Creating it loads the large dictionary
// (FormCreate), which may ask for the dictionary file before the window is
// shown; an error there is reported and the window comes up all the same.
// The controls are owned by the window; the pointers stay valid for its life.
class TForm1 : public QWidget {
 public:
  explicit TForm1(QWidget* parent = nullptr);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  QLabel* StaticText1;
  QFrame* Panel1;
  QPushButton* SearchBtn;
  QLineEdit* Edit1;
  QPlainTextEdit* Memo2;
  QPushButton* ClearBtn;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Image1;
  QPlainTextEdit* Memo1;

  // Loads the large dictionary into WordDic.
  void FormCreate();
  // Appends to Memo2 the one-letter variants of Edit1's text found in WordDic.
  void SearchBtnClick();
  // Enter (Return or the keypad's Enter, with any modifiers) sets `key` to 0
  // and searches; any other key is left alone.
  void Edit1KeyDown(int& key, Qt::KeyboardModifiers shift);
  // Asks the desktop to show the about page beside the program, or says that
  // it is missing or that nothing could open it.
  void StaticText1Click();

  // Starts the word finder (FinderProgram) on the list WordDic holds, or
  // on the configured one when none is loaded. Raises Exception when it
  // cannot be started.
  void StartFinder();

  // Empties the results list (the "Clear list" button).
  void ClearList();

  // The factor from design pixels to this screen's pixels.
  double Scale() const { return scale_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  // The controls' looks, texts and wiring, in four parts.
  void SetUpControls();
  void SetUpWindow();
  void SetUpCreditLine(double density);
  void SetUpPanel(double density);
  void ConnectControls();
  void ShowPicture();
  int Scaled(int designPixels) const;
  QRect Scaled(const QRect& design) const;
  void PlaceControls();

  double scale_ = 1.0;
  bool centred_ = false;
};

// The word finder program: the one in `programFolder` (with its trailing
// '/') when there is one to run there, else "quorvel-finder", to be looked
// for on the PATH.
std::string FinderProgram(const std::string& programFolder);

// The window's words cross to the engine in UTF-8, as the dictionaries
// spell theirs. A word of a dictionary that is not UTF-8 (a packed list in
// Latin-1, say) shows as Latin-1, one character a byte.
std::string WordFromText(const QString& text);
QString TextFromWord(const std::string& word);

}  // namespace quorvel
