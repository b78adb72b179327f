// The list model over a search's answers: the rows of a TAnswerList, handed
// to the view a page at a time as it scrolls (canFetchMore/fetchMore), so
// that a view over millions of phrases lays out only what was looked at.
// Over a list whose words carry classes, each row shows its class (a
// phrase's is its rarest word's), and rare words are drawn in a quieter
// colour. The class is looked up when the view asks for a row, so it costs
// nothing for the rows that were never looked at.
#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <memory>
#include <optional>

#include "finder/answer_list.h"
#include "finder/finder_store.h"

namespace quorvel::finder {

class TAnswerModel final : public QAbstractListModel {
 public:
  // The rows the view gets at once, at first and at each fetch.
  static constexpr int kPage = 2000;

  explicit TAnswerModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  const TAnswerList& Answers() const { return answers_; }

  // The role whose value is a row's class, 1 to 8, as an int; none on a
  // list without classes, or for a line that is no word of the list.
  static constexpr int kClassRole = Qt::UserRole + 1;
  // Classes from this one up are rare: their rows are drawn in the
  // palette's placeholder colour.
  static constexpr TWordClass kRareClass = 6;

  // The store whose words' classes the rows show (none: no classes). Takes
  // effect for the rows shown from now on; the window sets it with each list.
  void SetStore(std::shared_ptr<const TFinderStore> store);
  // The class of row `row`, or nothing.
  std::optional<TWordClass> ClassOf(std::size_t row) const;

  // Empties the model.
  void Clear();
  // Appends the batch's lines, and shows them at once while the view has
  // fewer than a page. False when the list can hold no more.
  bool Append(const TAnswerBatch& batch);

  // What Ctrl+Shift+C and Ctrl+S take: every answer, one a line.
  std::string AllText() const { return answers_.Text(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The text shown for a marked line after the line itself.
  static constexpr const char* kMarkText = "  \u2605 pangram";

 private:
  void Show(std::size_t rows);

  TAnswerList answers_;
  std::size_t shown_ = 0;  // the rows the view has
  std::shared_ptr<const TFinderStore> store_;
};

}  // namespace quorvel::finder
