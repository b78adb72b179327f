// The word finder's window: every search in one place, answered as you type.
// A thin shell over the query logic (finder_query.h): it reads the mode, the
// query field and the options into a query, shows its fault beside the field
// or hands it to the search runner, and shows the answers through the list
// model as they come.
#pragma once

#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder/answer_model.h"
#include "finder/class_controls.h"
#include "finder/finder_query.h"
#include "finder/finder_store.h"
#include "finder/query_history.h"
#include "finder/search_runner.h"

namespace quorvel::finder {

class TFinderWindow final : public QMainWindow {
  Q_OBJECT

 public:
  // Loads `file`, or the large dictionary that Dic.ini names when there is
  // none (asking for it when it is missing), into WordDic, then restores the
  // last mode and query of `historyPath` ("" keeps no history). A load error
  // is reported and the window comes up with an empty list.
  explicit TFinderWindow(const std::optional<std::string>& file,
                         std::string historyPath = TQueryHistory::DefaultPath(),
                         QWidget* parent = nullptr);
  ~TFinderWindow() override;
  TFinderWindow(const TFinderWindow&) = delete;
  TFinderWindow& operator=(const TFinderWindow&) = delete;

  // The controls, for the tests and the benchmark; owned by the window.
  QComboBox* ModeBox;
  QLineEdit* QueryEdit;
  QLabel* FaultLabel;
  QStackedWidget* OptionsStack;
  QLabel* CountLabel;
  QListView* AnswerView;
  QLabel* DictionaryLabel;
  // Keeping to common words and listing them first, for every mode.
  TClassControls* ClassControls;
  // The control of option `id` (a field of the mode's search), or nullptr.
  QWidget* OptionControl(TFinderMode mode, std::string_view id) const;

  TFinderMode Mode() const { return static_cast<TFinderMode>(ModeBox->currentIndex()); }
  // The query the fields give now.
  TFinderQuery Query() const;
  const TAnswerModel& Model() const { return *model_; }
  const TQueryHistory& History() const { return history_; }
  // Whether a search is still running.
  bool Searching() const { return runner_.Running(); }

  // Chooses `mode` and puts the focus in the query field.
  void SetMode(TFinderMode mode);
  // Makes `query`'s mode and text the window's (its options are left alone).
  void SetQuery(const TFinderQuery& query);

  // The window's actions, as the menus and shortcuts run them.
  void CopyAll();
  void CopySelected();
  void SaveAnswers();
  // Writes every answer to `path` as quorvel-cli prints them, replacing the
  // file through a temporary one; an existing file is replaced only when the
  // user confirms. Returns whether it wrote.
  bool SaveAnswersTo(const std::string& path);
  void OpenList();
  void CancelSearch();
  // Keeps the query in the field in the history.
  void RememberQuery();

 signals:
  // The answer to the query in the field is all shown: its search ended, or
  // it has a fault or is empty and needs none.
  void AnswerShown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  QWidget* CreateOptionPages();
  void CreateMenus();
  void ConnectControls();
  void LoadDictionary(const std::optional<std::string>& file);
  // Takes WordDic's words as the store the searches read.
  void TakeStore();
  void StartSearch();
  void ShowFault(const std::optional<TFinderFault>& fault);
  void OnBatch(const TBatchPointer& batch);
  void OnFinished(const TBatchPointer& last, const TSearchEnd& end);
  void ShowCount(const QString& suffix);
  void ShowContextMenu(const QPoint& at);
  void StepHistory(bool older);
  void SaveHistory();
  // The line of the list at `index`, as it is copied.
  std::string LineAt(const QModelIndex& index) const;

  // A control the table of searches asks for: one per option field of a mode.
  struct TOptionControl {
    TFinderMode mode;
    const TFieldSpec* field;
    QWidget* widget;
  };
  std::vector<TOptionControl> options_;
  TAnswerModel* model_;
  TSearchRunner runner_;
  std::shared_ptr<const TFinderStore> store_;
  TQueryHistory history_;
  std::string historyPath_;
  QActionGroup* modeActions_;
  // Keeps a query in the history once the user has stopped typing a while.
  QTimer rememberTimer_;
  std::optional<std::string> note_;
  bool restoring_ = false;
  // Whether part of the query is marked as at fault.
  bool marked_ = false;
  // What the last search ended as, for the count line.
  QString endSuffix_;
};

// The colour of error text on `palette`: a red that reads well on its window
// colour, light or dark.
QColor ErrorColour(const QPalette& palette);

}  // namespace quorvel::finder
