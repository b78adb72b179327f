// The list model over a search's answers: the rows of a TAnswerList, handed
// to the view a page at a time as it scrolls (canFetchMore/fetchMore), so
// that a view over millions of phrases lays out only what was looked at.
#pragma once

#include <QAbstractListModel>
#include <cstddef>

#include "finder/answer_list.h"

namespace quorvel::finder {

class TAnswerModel final : public QAbstractListModel {
 public:
  // The rows the view gets at once, at first and at each fetch.
  static constexpr int kPage = 2000;

  explicit TAnswerModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  const TAnswerList& Answers() const { return answers_; }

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
};

}  // namespace quorvel::finder
