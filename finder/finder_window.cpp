/*
 * Wires the finder's controls to its searches. A change in the mode, the text or an option leads
 * to StartSearch, which reads the controls into a query, checks it, and either shows the fault or
 * hands the query to the runner. Answers come back in batches to OnBatch and end in OnFinished,
 * both filling the model that the list shows. The flag restoring_ holds back searches while the
 * window itself changes mode and text, so that one search follows instead of several. The
 * selector, the option pages and the mode actions share one order, that of Modes(), and one index
 * serves them all.
 */
#include "finder/finder_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <limits>

#include "dictionary/UDict.h"
#include "finder/finder_text.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/qt/qt_application.h"
#include "resources/resources.h"

namespace quorvel::finder {
namespace {

QString Text(std::string_view bytes) { return TextOfBytes(bytes); }

std::string Bytes(const QString& text) { return BytesOfText(text); }

// A number of the table as a spin box holds it: "no limit" fields reach
// past what an int holds.
int SpinValue(unsigned number) {
  // The limit is applied before the cast: 4294967295 becomes 2147483647, where a plain cast would
  // give a negative number.
  return static_cast<int>(std::min<unsigned>(number, std::numeric_limits<int>::max()));
}

// Whether a number field is unlimited unless given, as the most lines are:
// its box then starts one below its lowest number, where it reads "no limit".
bool NoLimit(const TFieldSpec& field) {
  return field.byDefault == field.highest && field.highest > std::numeric_limits<int>::max();
}

}  // namespace

QColor ErrorColour(const QPalette& palette) {
  // Judged by the window's background, so that the red stands out on it: a light red on a dark
  // theme, a dark red on a light one.
  const bool dark = palette.color(QPalette::Window).lightness() < 128;
  return dark ? QColor(0xff, 0x6e, 0x6e) : QColor(0xc0, 0x00, 0x00);
}

TFinderWindow::TFinderWindow(const std::optional<std::string>& file, std::string historyPath,
                             QWidget* parent)
    : QMainWindow(parent), historyPath_(std::move(historyPath)) {
  setWindowTitle(QStringLiteral("Quorvel Word Finder"));
  QPixmap icon;
  const std::string_view iconPng = IconPng();
  if (icon.loadFromData(reinterpret_cast<const uchar*>(iconPng.data()),
                        static_cast<uint>(iconPng.size()), "PNG")) {
    setWindowIcon(QIcon(icon));
  }
  // The order of these steps matters: the answer view takes the model, the menus add an action to
  // that view, the connections use the mode actions, and loading the list fills in controls made
  // by all of these.
  model_ = new TAnswerModel(this);
  CreateControls();
  CreateMenus();
  ConnectControls();
  resize(fontMetrics().averageCharWidth() * 120, fontMetrics().height() * 40);

  LoadDictionary(file);

  if (!historyPath_.empty()) history_ = TQueryHistory::Load(historyPath_);
  // Mode and text are put back without a search for each change; the one StartSearch below then
  // runs the finished query.
  restoring_ = true;
  if (const std::optional<THistoryEntry> last = history_.Last()) {
    // The history keeps the mode and the text alone, so the options start at their defaults.
    SetQuery({last->mode, last->text, {}});
  } else {
    SetMode(TFinderMode::Variants);
  }
  restoring_ = false;
  StartSearch();
  QueryEdit->setFocus();
}

// This body runs before the members are destroyed, so the runner drops its search while the store
// and the window's other members still exist.
TFinderWindow::~TFinderWindow() { runner_.Forget(); }

void TFinderWindow::CreateControls() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);

  ModeBox = new QComboBox;
  for (const TModeInfo& info : Modes()) ModeBox->addItem(Text(ModeTitle(info.mode)));
  ModeBox->setAccessibleName(QStringLiteral("Mode"));
  QueryEdit = new QLineEdit;
  QueryEdit->setAccessibleName(QStringLiteral("Query"));
  QueryEdit->setClearButtonEnabled(true);
  FaultLabel = new QLabel;
  FaultLabel->setAccessibleName(QStringLiteral("Fault in the query"));
  FaultLabel->setWordWrap(true);
  QPalette faultPalette = FaultLabel->palette();
  faultPalette.setColor(QPalette::WindowText, ErrorColour(palette()));
  FaultLabel->setPalette(faultPalette);
  // Plain text, so that a message with angle brackets in it is shown as it stands and not read as
  // markup.
  FaultLabel->setTextFormat(Qt::PlainText);

  auto* queryRow = new QHBoxLayout;
  auto* modeCaption = new QLabel(QStringLiteral("&Mode:"));
  modeCaption->setBuddy(ModeBox);
  auto* queryCaption = new QLabel(QStringLiteral("&Query:"));
  queryCaption->setBuddy(QueryEdit);
  queryRow->addWidget(modeCaption);
  queryRow->addWidget(ModeBox);
  queryRow->addWidget(queryCaption);
  queryRow->addWidget(QueryEdit, 3);
  queryRow->addWidget(FaultLabel, 2);
  column->addLayout(queryRow);

  // One row of options per mode, then the controls that serve every mode
  // (keeping to common words, common words first).
  column->addWidget(CreateOptionPages());
  // In a row of their own, as a mode's options can take the whole width.
  ClassControls = new TClassControls(TFinderSettings::PathBeside(historyPath_));
  connect(ClassControls, &TClassControls::Changed, this, &TFinderWindow::StartSearch);
  connect(ClassControls, &TClassControls::NotSaved, this, [this](const QString& error) {
    statusBar()->showMessage(QStringLiteral("The settings were not saved: %1").arg(error), 5000);
  });
  column->addWidget(ClassControls);

  CountLabel = new QLabel;
  CountLabel->setAccessibleName(QStringLiteral("Number of answers"));
  CountLabel->setTextFormat(Qt::PlainText);
  column->addWidget(CountLabel);

  AnswerView = new QListView;
  AnswerView->setAccessibleName(QStringLiteral("Answers"));
  AnswerView->setModel(model_);
  // Lets the view measure one row and take the rest to be the same height, which matters for lists
  // of very many lines.
  AnswerView->setUniformItemSizes(true);
  AnswerView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  AnswerView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Makes the view signal a request for a menu, which ShowContextMenu answers, instead of handling
  // it itself.
  AnswerView->setContextMenuPolicy(Qt::CustomContextMenu);
  column->addWidget(AnswerView, 1);
  setCentralWidget(central);

  DictionaryLabel = new QLabel;
  DictionaryLabel->setAccessibleName(QStringLiteral("Word list"));
  // A permanent widget stays visible while showMessage puts its passing messages on the bar.
  statusBar()->addPermanentWidget(DictionaryLabel);

  setTabOrder(ModeBox, QueryEdit);
  setTabOrder(QueryEdit, OptionsStack);
  setTabOrder(OptionsStack, AnswerView);
}

// Builds one page per mode in the order of Modes(), so that a page's index is the mode's number.
// The controls of every page exist from the start and keep their values while another mode is
// shown; options_ records which mode each belongs to, as the same field can appear in several.
QWidget* TFinderWindow::CreateOptionPages() {
  OptionsStack = new QStackedWidget;
  OptionsStack->setAccessibleName(QStringLiteral("Options"));
  for (const TModeInfo& info : Modes()) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    for (const TFieldSpec* field : OptionFields(info.mode)) {
      const QString title = Text(field->title);
      const QString initial = Text(OptionDefault(info.mode, *field));
      QWidget* control = nullptr;
      switch (field->kind) {
        case TFieldKind::Number: {
          auto* box = new QSpinBox;
          // One extra step below the lowest number stands for no limit: a field from 1 upwards
          // gets a box from 0, and at that minimum the box shows the special text in place of 0.
          const int none = NoLimit(*field) ? 1 : 0;
          box->setRange(static_cast<int>(field->lowest) - none, SpinValue(field->highest));
          if (none != 0) box->setSpecialValueText(QStringLiteral("no limit"));
          box->setValue(none != 0 ? box->minimum() : SpinValue(initial.toUInt()));
          // Connected after the starting value is set, so that building the page starts no search;
          // at that point there is no store to search yet.
          connect(box, &QSpinBox::valueChanged, this, &TFinderWindow::StartSearch);
          control = box;
          break;
        }
        case TFieldKind::Flag: {
          auto* box = new QCheckBox(title);
          connect(box, &QCheckBox::toggled, this, &TFinderWindow::StartSearch);
          control = box;
          break;
        }
        default: {
          auto* edit = new QLineEdit;
          edit->setPlaceholderText(Text(field->label).toLower());
          if (field->kind == TFieldKind::Letter) edit->setMaxLength(1);
          connect(edit, &QLineEdit::textChanged, this, &TFinderWindow::StartSearch);
          control = edit;
          break;
        }
      }
      control->setAccessibleName(title);
      control->setToolTip(Text(field->help));
      // A check box carries its title itself; the other controls need a caption beside them.
      if (field->kind != TFieldKind::Flag) {
        auto* caption = new QLabel(title + QStringLiteral(":"));
        caption->setBuddy(control);
        row->addWidget(caption);
      }
      // Text fields share the spare width of the row, while numbers and flags keep their natural
      // size.
      row->addWidget(control,
                     field->kind == TFieldKind::Flag || field->kind == TFieldKind::Number ? 0 : 1);
      options_.push_back({info.mode, field, control});
    }
    row->addStretch(1);
    OptionsStack->addWidget(page);
  }
  return OptionsStack;
}

// Looks up the control by mode and field id together, since the id alone may fit several pages.
// Gives null when the mode does not show that field.
QWidget* TFinderWindow::OptionControl(TFinderMode mode, std::string_view id) const {
  for (const TOptionControl& option : options_) {
    if (option.mode == mode && option.field->id == id) return option.widget;
  }
  return nullptr;
}

void TFinderWindow::CreateMenus() {
  // The keys are named outright: not every platform theme binds the
  // standard ones (Quit in particular).
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Open word list…"), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                  &TFinderWindow::OpenList);
  file->addAction(QStringLiteral("&Save answers…"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                  &TFinderWindow::SaveAnswers);
  file->addSeparator();
  file->addAction(QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this,
                  &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  QAction* copy = edit->addAction(QStringLiteral("&Copy selected answers"));
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  // In the query field Ctrl+C copies the field's text, as everywhere.
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  AnswerView->addAction(copy);
  connect(copy, &QAction::triggered, this, &TFinderWindow::CopySelected);
  edit->addAction(QStringLiteral("Copy &all answers"), QKeySequence(QStringLiteral("Ctrl+Shift+C")),
                  this, &TFinderWindow::CopyAll);
  edit->addAction(QStringLiteral("S&top the search"), QKeySequence(Qt::Key_Escape), this,
                  &TFinderWindow::CancelSearch);

  QMenu* modes = menuBar()->addMenu(QStringLiteral("&Mode"));
  // An action group is exclusive by default, so checking one mode's action unchecks the one
  // before.
  modeActions_ = new QActionGroup(this);
  for (std::size_t i = 0; i < kModeCount; ++i) {
    const TModeInfo& info = Modes()[i];
    QAction* action = modes->addAction(Text(ModeTitle(info.mode)));
    action->setCheckable(true);
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
    modeActions_->addAction(action);
    // The signal is triggered and not toggled: the setChecked calls that follow a mode change emit
    // toggled, and would otherwise lead back here.
    connect(action, &QAction::triggered, this, [this, mode = info.mode] { SetMode(mode); });
  }
}

void TFinderWindow::ConnectControls() {
  // Comes for a change by the user and by the program alike, so the page, the checked action and
  // the hint follow the selector either way. While restoring_ is set the caller starts the search.
  connect(ModeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    OptionsStack->setCurrentIndex(index);
    modeActions_->actions().at(index)->setChecked(true);
    QueryEdit->setPlaceholderText(QString::fromUtf8(ModeInfo(Mode()).hint));
    if (!restoring_) StartSearch();
  });
  // A mode chosen in the selector sends the user on to the query.
  connect(ModeBox, &QComboBox::activated, this, [this] { QueryEdit->setFocus(); });
  // textEdited comes from the user's typing but not from setText, so StepHistory can fill the
  // field without ending its own stepping. textChanged below comes from both, so a recalled query
  // is searched too.
  connect(QueryEdit, &QLineEdit::textEdited, this, [this] { history_.StopStepping(); });
  connect(QueryEdit, &QLineEdit::textChanged, this, [this] {
    if (!restoring_) StartSearch();
  });
  connect(QueryEdit, &QLineEdit::returnPressed, this, &TFinderWindow::RememberQuery);
  QueryEdit->installEventFilter(this);
  connect(&runner_, &TSearchRunner::BatchReady, this, &TFinderWindow::OnBatch);
  connect(&runner_, &TSearchRunner::Finished, this, &TFinderWindow::OnFinished);
  // Searches for the clicked line in the same mode, in lower case: "COLD" becomes the query
  // "cold". Remembering it at once also stops the timer that the new search has just started.
  connect(AnswerView, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    TFinderQuery query = Query();
    std::string line = LineAt(index);
    for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    query.text = line;
    SetQuery(query);
    RememberQuery();
  });
  connect(AnswerView, &QListView::customContextMenuRequested, this,
          &TFinderWindow::ShowContextMenu);
  rememberTimer_.setSingleShot(true);
  // StartSearch restarts this timer, so a query goes into the history after a pause of 1.5
  // seconds, and the half-typed ones before it do not.
  rememberTimer_.setInterval(1500);
  connect(&rememberTimer_, &QTimer::timeout, this, &TFinderWindow::RememberQuery);
}

void TFinderWindow::LoadDictionary(const std::optional<std::string>& file) {
  RunReported([&] {
    if (file) {
      WordDic->LoadDictionary(*file);
    } else {
      WordDic->LoadLargeDictionary();
    }
  });
  // Done whether or not the load succeeded, as the searches and labels need a store in either
  // case.
  TakeStore();
}

// Must follow each change of the word list and come before the next StartSearch: the runner is
// given store_, and the class controls and the model must go by the same list.
void TFinderWindow::TakeStore() {
  store_ = std::make_shared<const TFinderStore>(WordDic->SharedStore());
  ClassControls->Offer(store_->HasClasses());
  model_->SetStore(store_);
  const QString name = WordDic->Loaded ? Text(WordDic->FileName) : QStringLiteral("No word list");
  const QString count =
      QString::fromStdString(CountLine(TFinderMode::Words, store_->Store().size()));
  DictionaryLabel->setText(name + QStringLiteral(" \u2014 ") + count);
}

TFinderQuery TFinderWindow::Query() const {
  TFinderQuery query;
  query.mode = Mode();
  query.text = Bytes(QueryEdit->text());
  for (const TOptionControl& option : options_) {
    if (option.mode != query.mode) continue;
    std::string value;
    if (const auto* box = qobject_cast<const QSpinBox*>(option.widget)) {
      // At the field's own default, such as no limit, the field is not given.
      const int unset =
          NoLimit(*option.field) ? box->minimum() : SpinValue(option.field->byDefault);
      if (box->value() != unset) value = std::to_string(box->value());
    } else if (const auto* check = qobject_cast<const QCheckBox*>(option.widget)) {
      value = check->isChecked() ? "1" : "";
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(option.widget)) {
      value = Bytes(edit->text());
    }
    // An option that is not given is still entered, as "", which a query treats the same as a
    // missing one.
    query.options.emplace(std::string(option.field->id), value);
  }
  ClassControls->AddTo(query);
  return query;
}

void TFinderWindow::SetMode(TFinderMode mode) {
  const int index = static_cast<int>(mode);
  if (ModeBox->currentIndex() != index) {
    // Remembered before the selector moves, since RememberQuery reads the mode from it and would
    // otherwise file the old text under the new mode.
    RememberQuery();
    ModeBox->setCurrentIndex(index);
  } else {
    // With the index unchanged the selector sends no signal, so its handler's work is done here.
    // This is the case at the start, when the box already stands at the first mode.
    OptionsStack->setCurrentIndex(index);
    modeActions_->actions().at(index)->setChecked(true);
    QueryEdit->setPlaceholderText(QString::fromUtf8(ModeInfo(mode).hint));
  }
  QueryEdit->setFocus();
}

// Takes over the mode and the text; the options stay as the controls have them. The old value of
// restoring_ is put back rather than false, so that a call from the constructor, which has set it
// already, still starts no search.
void TFinderWindow::SetQuery(const TFinderQuery& query) {
  const bool wasRestoring = restoring_;
  restoring_ = true;
  SetMode(query.mode);
  QueryEdit->setText(Text(query.text));
  restoring_ = wasRestoring;
  if (!restoring_) StartSearch();
}

void TFinderWindow::StartSearch() {
  const TFinderQuery query = Query();
  const std::optional<TFinderFault> fault = CheckQuery(query);
  ShowFault(fault);
  // The old answers, note and ending go before anything new is shown, or the count line would word
  // the new query with the last one's outcome.
  model_->Clear();
  note_.reset();
  endSuffix_.clear();
  // Blanks alone are no fault but leave nothing to run. AnswerShown is still emitted, so that
  // whoever waits for the outcome hears of this one too.
  if (fault || query.text.find_first_not_of(' ') == std::string::npos) {
    runner_.Forget();
    CountLabel->setText(QString());
    emit AnswerShown();
    return;
  }
  rememberTimer_.start();
  runner_.Start(store_, query);
  // The ellipsis after the count says that the search is still running; OnFinished replaces it.
  ShowCount(QStringLiteral("\u2026"));
}

void TFinderWindow::ShowFault(const std::optional<TFinderFault>& fault) {
  FaultLabel->setText(fault ? QString::fromStdString(fault->message) : QString());
  // The part at fault is underlined in the field itself, through the
  // formats an input method sets; they are relative to the cursor.
  // Sent only to set or clear a mark, so an input method's own composing
  // is left alone otherwise.
  const bool mark = fault && fault->length > 0;
  // A mark that was set and is no longer wanted passes this test, and the event then goes out with
  // no formats, which clears it.
  if (!mark && !marked_) return;
  marked_ = mark;
  QList<QInputMethodEvent::Attribute> formats;
  if (mark) {
    QTextCharFormat marked;
    marked.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    marked.setUnderlineColor(ErrorColour(palette()));
    marked.setForeground(ErrorColour(palette()));
    // With the fault at 5 and the cursor at 8, the mark starts at -3, three places before the
    // cursor.
    formats.append(QInputMethodEvent::Attribute(
        QInputMethodEvent::TextFormat, static_cast<int>(fault->start) - QueryEdit->cursorPosition(),
        static_cast<int>(fault->length), marked));
  }
  // The composing text is empty, so the event changes the look of the field and not its contents.
  // sendEvent delivers it before returning, so it can live on the stack.
  QInputMethodEvent event(QString(), formats);
  QCoreApplication::sendEvent(QueryEdit, &event);
}

void TFinderWindow::OnBatch(const TBatchPointer& batch) {
  // Append gives false when the model takes no more, and going on with the search would then be
  // wasted work.
  if (!model_->Append(*batch)) runner_.Cancel();
  ShowCount(QStringLiteral("\u2026"));
}

void TFinderWindow::OnFinished(const TBatchPointer& last, const TSearchEnd& end) {
  // Added before the count is shown, as the count line may be worded from the last answer. The
  // result is not needed: the search has ended, so there is nothing to cancel.
  model_->Append(*last);
  note_ = end.note;
  switch (end.kind) {
    case TSearchEnd::TKind::Done:
      endSuffix_.clear();
      break;
    case TSearchEnd::TKind::Cancelled:
      endSuffix_ = QStringLiteral(" (stopped)");
      break;
    case TSearchEnd::TKind::Full:
      endSuffix_ = QStringLiteral(" (stopped: the list holds no more)");
      break;
    case TSearchEnd::TKind::Failed:
      endSuffix_.clear();
      // The note takes the place of the count, so a failure is told on the count line and needs no
      // box.
      note_ = "the search failed: " + end.note.value_or("");
      break;
  }
  ShowCount(endSuffix_);
  emit AnswerShown();
}

void TFinderWindow::ShowCount(const QString& suffix) {
  const TAnswerList& answers = model_->Answers();
  // A note, when there is one, stands in place of the count. Otherwise 6 answers of a stopped
  // search read "6 words (stopped)". The empty list is handled apart, because its size less 1
  // would wrap round to a huge line number.
  const std::string line =
      note_ ? *note_
            : CountLineFor(Query(), static_cast<std::uint64_t>(answers.size()),
                           answers.empty() ? std::string_view() : answers.Line(answers.size() - 1));
  CountLabel->setText(QString::fromStdString(line) + suffix);
}

void TFinderWindow::CancelSearch() {
  if (!runner_.Running()) return;
  // The count line is left alone here; OnFinished words the ending.
  runner_.Cancel();
}

std::string TFinderWindow::LineAt(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  // The line is copied, so the caller can keep it after the model is cleared or grows.
  return std::string(model_->Answers().Line(static_cast<std::size_t>(index.row())));
}

void TFinderWindow::CopyAll() {
  const std::string text = model_->AllText();
  QGuiApplication::clipboard()->setText(Text(text));
  statusBar()->showMessage(QStringLiteral("Copied %1")
                               .arg(QString::fromStdString(CountLine(
                                   Mode(), static_cast<std::uint64_t>(model_->Answers().size())))),
                           3000);
  RememberQuery();
}

void TFinderWindow::CopySelected() {
  QModelIndexList rows = AnswerView->selectionModel()->selectedRows();
  // The selection comes in no promised order, so the rows are sorted to copy the lines as the list
  // shows them.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::string text;
  for (const QModelIndex& row : rows) text += LineAt(row) + "\n";
  // With nothing selected the clipboard keeps what it has.
  if (text.empty()) return;
  QGuiApplication::clipboard()->setText(Text(text));
  statusBar()->showMessage(
      QStringLiteral("Copied %1")
          .arg(QString::fromStdString(CountLine(Mode(), static_cast<std::uint64_t>(rows.size())))),
      3000);
}

void TFinderWindow::SaveAnswers() {
  // The question before replacing a file is the program's own, as pack asks it.
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save answers"), QString(),
                                   QStringLiteral("Text files (*.txt);;Any file (*)"), nullptr,
                                   QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  RunReported([&] { SaveAnswersTo(path.toLocal8Bit().toStdString()); });
}

// Gives false when the user declines to overwrite. A write that fails leaves by exception instead,
// before the message and the history entry, and SaveAnswers runs this inside RunReported for that
// reason.
bool TFinderWindow::SaveAnswersTo(const std::string& path) {
  if (FileExists(path) &&
      Backend().ShowConfirmBox("Overwrite " + path + "?", false) != TMsgAnswer::Yes) {
    return false;
  }
  FileSystem().ReplaceFile(path, model_->AllText());
  statusBar()->showMessage(QStringLiteral("Saved %1").arg(QString::fromLocal8Bit(path.c_str())),
                           3000);
  RememberQuery();
  return true;
}

void TFinderWindow::OpenList() {
  RunReported([&] {
    EnsureDicForm();
    TOpenDialog& dialog = DicForm->OpenDialog1;
    if (WordDic->Loaded) {
      const std::size_t slash = WordDic->FileName.rfind('/');
      // The dialog opens in the folder of the loaded list; a name without a slash leaves the
      // dialog's folder as it was.
      if (slash != std::string::npos) dialog.InitialDir = WordDic->FileName.substr(0, slash);
    }
    if (!dialog.Execute()) return;
    // The running search is dropped before the list is replaced, and not when the dialog is
    // cancelled.
    runner_.Forget();
    WordDic->LoadDictionary(dialog.FileName);
  });
  TakeStore();
  StartSearch();
}

void TFinderWindow::ShowContextMenu(const QPoint& at) {
  const QModelIndex index = AnswerView->indexAt(at);
  if (!index.isValid()) return;
  const std::string line = LineAt(index);
  // Variants, containing words and ladders start from a single word, so a line with a blank in it
  // gets those entries greyed; anagrams take the whole line.
  const bool oneWord = line.find(' ') == std::string::npos;
  QMenu menu(this);
  const QString shown = Text(line);
  const auto offer = [&](const QString& text, bool enabled,
                         TFinderQuery (*make)(std::string_view)) {
    QAction* action = menu.addAction(text.arg(shown));
    action->setEnabled(enabled);
    // The line is captured by value, since batches can still arrive and change the list while the
    // menu is open. The present query is remembered before SetQuery overwrites it.
    connect(action, &QAction::triggered, this, [this, make, line] {
      RememberQuery();
      SetQuery(make(line));
    });
  };
  offer(QStringLiteral("One-letter &variants of %1"), oneWord, &VariantsOf);
  offer(QStringLiteral("&Anagrams of %1"), true, &AnagramsOf);
  offer(QStringLiteral("&Words that contain %1"), oneWord, &WordsContaining);
  offer(QStringLiteral("A &ladder from %1"), oneWord, &LadderFrom);
  // The position is relative to the view's viewport, not to the window, so it is mapped through
  // the viewport.
  menu.exec(AnswerView->viewport()->mapToGlobal(at));
}

void TFinderWindow::RememberQuery() {
  // Whatever the reason for this call, a pending timer has nothing left to do. An empty text or a
  // repeat of the last entry is not added, so Enter followed by a copy leaves one entry.
  rememberTimer_.stop();
  const THistoryEntry entry{Mode(), Bytes(QueryEdit->text())};
  if (entry.text.empty() || (history_.Last() && *history_.Last() == entry)) return;
  history_.Add(entry);
  SaveHistory();
}

void TFinderWindow::SaveHistory() {
  // Without a path the history still works, but for this run alone.
  if (historyPath_.empty()) return;
  try {
    history_.Save(historyPath_);
  } catch (const std::exception& error) {
    // Losing the history is no reason to interrupt a search with a box.
    statusBar()->showMessage(QStringLiteral("The history was not saved: %1").arg(error.what()),
                             5000);
  }
}

void TFinderWindow::StepHistory(bool older) {
  const std::optional<std::string> text =
      older ? history_.Older(Mode(), Bytes(QueryEdit->text())) : history_.Newer(Mode());
  // With no further entry in that direction the field keeps its text.
  if (!text) return;
  QueryEdit->setText(Text(*text));
}

// Sees the query field's keys before the field does; true means the key is used up. Alt+Up and
// Alt+Down step to older and newer queries, and a plain Down moves into the list when it has
// answers.
bool TFinderWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QueryEdit && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::AltModifier &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      StepHistory(key->key() == Qt::Key_Up);
      return true;
    }
    if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Down &&
        model_->rowCount() > 0) {
      AnswerView->setFocus();
      // A row that is already current is kept, so going back to the list returns to the same
      // place.
      if (!AnswerView->currentIndex().isValid()) {
        AnswerView->setCurrentIndex(model_->index(0));
      }
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFinderWindow::closeEvent(QCloseEvent* event) {
  // Does not wait for the timer, so a query typed just before closing is kept as well.
  RememberQuery();
  runner_.Forget();
  QMainWindow::closeEvent(event);
}

}  // namespace quorvel::finder
