#include "finder/answer_model.h"

#include <QFont>
#include <algorithm>

namespace quorvel::finder {

void TAnswerModel::Clear() {
  if (answers_.empty() && shown_ == 0) return;
  beginResetModel();
  answers_.Clear();
  shown_ = 0;
  endResetModel();
}

bool TAnswerModel::Append(const TAnswerBatch& batch) {
  const bool fits = answers_.Append(batch);
  if (shown_ < static_cast<std::size_t>(kPage)) Show(std::min<std::size_t>(kPage, answers_.size()));
  return fits;
}

void TAnswerModel::Show(std::size_t rows) {
  if (rows <= shown_) return;
  beginInsertRows(QModelIndex(), static_cast<int>(shown_), static_cast<int>(rows - 1));
  shown_ = rows;
  endInsertRows();
}

int TAnswerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_);
}

QVariant TAnswerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shown_) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
      const std::string_view line = answers_.Line(row);
      QString text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
      if (answers_.Marked(row)) text += QString::fromUtf8(kMarkText);
      return text;
    }
    case Qt::FontRole:
      if (answers_.Marked(row)) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return {};
  }
}

bool TAnswerModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && shown_ < answers_.size();
}

void TAnswerModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  Show(std::min(answers_.size(), shown_ + kPage));
}

}  // namespace quorvel::finder
