#include "mainwindow/U_Quorvel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <cmath>
#include <cstdio>
#include <vector>

#include <unistd.h>

#include "dictionary/UDict.h"
#include "engine/letters.h"
#include "mainwindow/picture.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/qt/qt_application.h"
#include "resources/resources.h"

namespace quorvel {
namespace {

// Qt gives the main Return key and the keypad's Enter separate codes, so both are tested.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QFont FontOf(const QStringList& families, int pixels) {
  QFont font;
  // The families are tried in order; the style hint guides Qt's choice when none of them is
  // installed.
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  // Qt accepts only pixel sizes above zero, so a size rounded down to 0 becomes 1.
  font.setPixelSize(std::max(1, pixels));
  return font;
}

// Arial, or the free font made to its measures.
const QStringList kArial{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
const QStringList kMsSansSerif{QStringLiteral("MS Sans Serif"),
                               QStringLiteral("Microsoft Sans Serif"),
                               QStringLiteral("Liberation Sans")};

// Without a screen the design density is returned, which makes the callers' ratio exactly 1.
double ScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInch() : layout::kDesignDpi;
}

}  // namespace

std::string FinderProgram(const std::string& programFolder) {
  const std::string beside = programFolder + "quorvel-finder";
  return ::access(beside.c_str(), X_OK) == 0 ? beside : std::string("quorvel-finder");
}

std::string WordFromText(const QString& text) { return text.toUtf8().toStdString(); }

QString TextFromWord(const std::string& word) {
  const auto size = static_cast<qsizetype>(word.size());
  return IsUtf8(word) ? QString::fromUtf8(word.data(), size)
                      : QString::fromLatin1(word.data(), size);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  // The window font follows the screen's density first; every place then
  // follows the text height that font really has here.
  const double density = ScreenDpi() / layout::kDesignDpi;
  const QFont windowFont =
      FontOf(kArial, static_cast<int>(std::lround(layout::kFontPixels * density)));
  setFont(windowFont);
  // A font 1.5 times as high as the design's gives a scale of 1.5, whatever density the screen
  // reports.
  scale_ = static_cast<double>(QFontMetrics(windowFont).height()) / layout::kDesignTextHeight;

  CreateControls();
  SetUpControls();
  setMinimumSize(Scaled(layout::kMinClient.width()), Scaled(layout::kMinClient.height()));
  resize(Scaled(layout::kClient.width()), Scaled(layout::kClient.height()));
  // Qt holds back the resize event of a window not yet shown, so the controls are placed here
  // directly.
  PlaceControls();

  RunReported([this] { FormCreate(); });
}

// Each control belongs to its parent widget, which deletes it, so the pointers are never freed
// here. Panel1 has to exist before the controls that sit on it.
void TForm1::CreateControls() {
  StaticText1 = new QLabel(this);
  Panel1 = new QFrame(this);
  SearchBtn = new QPushButton(QStringLiteral("Search"), Panel1);
  Edit1 = new QLineEdit(QStringLiteral("Lick"), Panel1);
  Memo2 = new QPlainTextEdit(Panel1);
  ClearBtn = new QPushButton(QStringLiteral("Clear list"), Panel1);
  Label1 = new QLabel(QStringLiteral("Base word"), Panel1);
  Label2 = new QLabel(QStringLiteral("Find words differing by one letter"), Panel1);
  Image1 = new QLabel(Panel1);
  Memo1 = new QPlainTextEdit(Panel1);
}

void TForm1::SetUpControls() {
  SetUpWindow();
  // Fonts are sized by the screen's density, like the window font; only places and sizes use
  // scale_.
  const double density = ScreenDpi() / layout::kDesignDpi;
  SetUpCreditLine(density);
  SetUpPanel(density);
  ConnectControls();
}

void TForm1::SetUpWindow() {
  setWindowTitle(QStringLiteral("Quorvel"));
  QPixmap icon;
  const std::string_view iconPng = IconPng();
  // If the PNG does not load, the window keeps its default icon.
  if (icon.loadFromData(reinterpret_cast<const uchar*>(iconPng.data()),
                        static_cast<uint>(iconPng.size()), "PNG")) {
    setWindowIcon(QIcon(icon));
  }
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
}

void TForm1::SetUpCreditLine(double density) {
  QFont credit = FontOf(kArial, static_cast<int>(std::lround(layout::kCreditFontPixels * density)));
  credit.setBold(true);
  credit.setUnderline(true);
  StaticText1->setFont(credit);
  QPalette blue = StaticText1->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  StaticText1->setPalette(blue);
  StaticText1->setText(
      QString::fromUtf8(CreditLine().data(), static_cast<qsizetype>(CreditLine().size())));
  StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  StaticText1->setCursor(Qt::PointingHandCursor);
  StaticText1->setFocusPolicy(Qt::NoFocus);
  // A QLabel has no clicked signal, so eventFilter watches for the mouse release instead.
  StaticText1->installEventFilter(this);
}

void TForm1::SetUpPanel(double density) {
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setFocusPolicy(Qt::NoFocus);

  QPalette paleYellow = Memo1->palette();
  paleYellow.setColor(QPalette::Base, QColor(255, 255, 234));
  Memo1->setPalette(paleYellow);
  Memo1->setPlainText(QString::fromUtf8(IntroductionText().data(),
                                        static_cast<qsizetype>(IntroductionText().size())));
  // Tab moves on to the next control instead of typing a tab, which the tab order in
  // ConnectControls relies on.
  Memo1->setTabChangesFocus(true);

  Memo2->setFont(
      FontOf(kMsSansSerif, static_cast<int>(std::lround(layout::kFontPixels * density))));
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo2->setTabChangesFocus(true);

  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label2->setWordWrap(true);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The label stretches the pixmap to its own size, so PlaceControls need only scale the box.
  Image1->setScaledContents(true);
  ShowPicture();
}

void TForm1::ConnectControls() {
  Edit1->installEventFilter(this);
  SearchBtn->installEventFilter(this);
  ClearBtn->installEventFilter(this);
  connect(SearchBtn, &QPushButton::clicked, this,
          [this] { RunReported([this] { SearchBtnClick(); }); });
  connect(ClearBtn, &QPushButton::clicked, this, [this] { RunReported([this] { ClearList(); }); });

  // Ctrl+Q, the Linux desktops' quit key, closes the window as its close
  // button does. Named outright: not every platform theme binds
  // QKeySequence::Quit.
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  connect(quit, &QShortcut::activated, this, &QWidget::close);
  // Ctrl+F starts the word finder on the window's list; the window itself
  // stays as it is.
  auto* finder = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
  connect(finder, &QShortcut::activated, this, [this] { RunReported([this] { StartFinder(); }); });

  setTabOrder(SearchBtn, Edit1);
  setTabOrder(Edit1, Memo2);
  setTabOrder(Memo2, ClearBtn);
  setTabOrder(ClearBtn, Memo1);
  SearchBtn->setFocus();
}

void TForm1::ShowPicture() {
  const std::string_view jpeg = PictureJpeg();
  const TPictureDecode decoded = DecodeJpeg(jpeg);
  if (!decoded.ok()) return;  // a picture that will not decode leaves the box empty
  const TRgbPicture& picture = decoded.picture;
  // The row length is given because QImage otherwise expects rows padded to 4 bytes: 101 pixels
  // take 303 bytes here, not 304, and the picture would come out skewed.
  const QImage image(picture.pixels.data(), picture.width, picture.height, picture.width * 3,
                     QImage::Format_RGB888);
  // The copy owns its pixels; `image` only borrows the decoder's.
  Image1->setPixmap(QPixmap::fromImage(image.copy()));
}

int TForm1::Scaled(int designPixels) const {
  // Halves round away from zero: 10 design pixels at a scale of 1.25 give 12.5, so 13.
  return static_cast<int>(std::lround(designPixels * scale_));
}

// Width and height are scaled on their own, not taken from scaled edges, so equal design sizes
// stay equal wherever they stand. The far edge may land a pixel off: at 1.5, left 5 and width 5
// both become 8, ending at 16 rather than 15.
QRect TForm1::Scaled(const QRect& design) const {
  return {Scaled(design.left()), Scaled(design.top()), Scaled(design.width()),
          Scaled(design.height())};
}

// Every place is worked out afresh from the design and the current window size, so repeated
// resizes add up no rounding errors.
void TForm1::PlaceControls() {
  const int creditHeight = Scaled(layout::kCreditHeight);
  StaticText1->setGeometry(0, height() - creditHeight, width(), creditHeight);
  Panel1->setGeometry(0, 0, width(), std::max(0, height() - creditHeight));

  Memo1->setGeometry(Scaled(layout::kMemo1));
  // The box takes the picture's size, scaled with the rest of the window so
  // that on a denser or sparser screen it still clears the controls beside it.
  const QPixmap picture = Image1->pixmap();
  const QRect image =
      Scaled(picture.isNull() ? layout::kImage1 : QRect(layout::kImage1.topLeft(), picture.size()));
  Image1->setGeometry(image);
  // The labels' places were measured with Arial; the font that stands in for
  // it here may run a little wider, and a label must not cut its words off.
  // Label1 grows to its text; Label2 keeps its height and widens, up to the
  // results list, until its wrapped text fits.
  QRect label1 = Scaled(layout::kLabel1);
  label1.setWidth(std::max(label1.width(), Label1->sizeHint().width()));
  Label1->setGeometry(label1);
  Edit1->setGeometry(Scaled(layout::kEdit1));
  QRect label2 = Scaled(layout::kLabel2);
  const int widest = Scaled(layout::kMemo2.left()) - label2.left() - Scaled(8);
  // Widens a pixel at a time and stops at `widest` even if the text still needs more height, so
  // the label keeps clear of Memo2.
  while (label2.width() < widest && Label2->heightForWidth(label2.width()) > label2.height()) {
    label2.setWidth(label2.width() + 1);
  }
  Label2->setGeometry(label2);
  SearchBtn->setGeometry(Scaled(layout::kSearchBtn));
  ClearBtn->setGeometry(Scaled(layout::kClearBtn));

  const QRect memo = Scaled(layout::kMemo2);
  // Memo2 alone takes up the panel's extra room: its top left corner is fixed and its far edges
  // keep their margins. In a panel 600 wide, a margin of 10 and a left of 300 give a width of 290.
  // Panel1 must already have its new size.
  const int right = Panel1->width() - Scaled(layout::kMemo2RightMargin);
  const int bottom = Panel1->height() - Scaled(layout::kMemo2BottomMargin);
  Memo2->setGeometry(memo.left(), memo.top(), std::max(0, right - memo.left()),
                     std::max(0, bottom - memo.top()));
}

// A warning about the file loaded (a plain text that is not UTF-8) is no
// condition that stops the user, so it takes no box: it goes to stderr, as
// the command line's does.
void TForm1::FormCreate() {
  WordDic->LoadLargeDictionary();
  if (!WordDic->LoadWarning.empty()) std::fprintf(stderr, "%s\n", WordDic->LoadWarning.c_str());
}

void TForm1::SearchBtnClick() {
  std::vector<std::string> lines;
  FindOneLetterVariants(*WordDic, WordFromText(Edit1->text()), lines);
  // Appending an empty text would still add a blank line to a filled list.
  if (lines.empty()) return;
  QString text;
  for (const std::string& line : lines) {
    // Line ends go only between words, since appendPlainText starts a new paragraph by itself.
    if (!text.isEmpty()) text += '\n';
    text += TextFromWord(line);
  }
  Memo2->appendPlainText(text);
}

void TForm1::Edit1KeyDown(int& key, Qt::KeyboardModifiers) {
  if (!IsEnter(key)) return;
  // Zero tells eventFilter that the key has been used up.
  key = 0;
  SearchBtnClick();
}

void TForm1::StartFinder() {
  const std::string program = FinderProgram(ProgramFolder());
  QStringList arguments;
  if (WordDic && WordDic->Loaded) arguments << QString::fromLocal8Bit(WordDic->FileName.c_str());
  if (!QProcess::startDetached(QString::fromLocal8Bit(program.c_str()), arguments)) {
    throw Exception("Unable to start " + program);
  }
}

void TForm1::StaticText1Click() {
  const std::string page = AboutPagePath(WordDic ? WordDic->ProgramDir : ProgramFolder());
  if (!FileExists(page)) {
    ShowMessage("About page " + page + " not found");
    return;
  }
  if (!Backend().OpenUrl(page)) {
    ShowMessage("The about page " + page +
                " could not be opened: no program to show it was found (xdg-open, from "
                "xdg-utils, and a web browser)");
  }
}

void TForm1::ClearList() { Memo2->clear(); }

// Returning true keeps the event from the watched control; false lets the control handle it as
// usual.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == Edit1 && type == QEvent::MouseButtonPress) {
    // The search sees the text as it was before the click.
    RunReported([this] { SearchBtnClick(); });
    // The click goes on to the edit box, which still places the cursor.
    return false;
  }
  if (watched == Edit1 && type == QEvent::KeyPress) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    RunReported([&] { Edit1KeyDown(key, keyEvent->modifiers()); });
    // Enter stops here; other keys keep their code and reach the edit box as typing.
    return key == 0;
  }
  if ((watched == SearchBtn || watched == ClearBtn) && type == QEvent::KeyPress) {
    // Qt's buttons click on Enter only inside dialogs; here Enter clicks
    // whichever button has the focus, as Space does.
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (IsEnter(keyEvent->key())) {
      // click() emits the clicked signal, so Enter takes the same path as the mouse, RunReported
      // included.
      static_cast<QPushButton*>(watched)->click();
      return true;
    }
  }
  if (watched == StaticText1 && type == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The label that got the press also gets the release, even when the pointer has left it, so
    // dragging off before letting go cancels the click.
    if (mouse->button() == Qt::LeftButton &&
        StaticText1->rect().contains(mouse->position().toPoint())) {
      RunReported([this] { StaticText1Click(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceControls();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show made by the program centres the window; spontaneous ones come from the
  // window system, as on restoring, and must not undo the user's placing.
  if (centred_ || event->spontaneous()) return;
  centred_ = true;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame includes the title bar and borders, and move() places the frame's corner too. An 800
  // by 600 frame in a free area of 1920 by 1040 at the origin goes to 560, 220.
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

}  // namespace quorvel
