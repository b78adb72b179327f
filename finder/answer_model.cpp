/*
 * Keeps two counts apart: the answers held and the rows the view has been told of. Append feeds
 * the list and reveals rows up to the first page; after that only fetchMore reveals more, and both
 * go through Show. data serves revealed rows alone and joins each line with the class that ClassOf
 * looks up in the current store at that moment, so a new store changes rows already shown.
 */
#include "finder/answer_model.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "finder/finder_text.h"

namespace quorvel::finder {

void TAnswerModel::SetStore(std::shared_ptr<const TFinderStore> store) {
  store_ = std::move(store);
  // Text, tip and colour depend on the store, so rows already shown must be read again. With none
  // shown the last index would be row -1, hence the test.
  if (shown_ > 0) emit dataChanged(index(0), index(static_cast<int>(shown_) - 1));
}

std::optional<TWordClass> TAnswerModel::ClassOf(std::size_t row) const {
  if (!store_ || row >= answers_.size()) return std::nullopt;
  return store_->ClassOfLine(answers_.Line(row));
}

void TAnswerModel::Clear() {
  if (answers_.empty() && shown_ == 0) return;
  beginResetModel();
  answers_.Clear();
  shown_ = 0;
  endResetModel();
}

bool TAnswerModel::Append(const TAnswerBatch& batch) {
  const bool fits = answers_.Append(batch);
  // Runs even when the list has just reported that it is full, so that lines it holds still fill
  // the first page.
  if (shown_ < static_cast<std::size_t>(kPage)) Show(std::min<std::size_t>(kPage, answers_.size()));
  return fits;
}

void TAnswerModel::Show(std::size_t rows) {
  if (rows <= shown_) return;
  // Qt takes the last row inclusively: going from 0 to 2000 rows announces 0 to 1999. shown_ must
  // change between the two calls, where the view expects rowCount to change.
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
      QString text = TextOfBytes(line);
      if (const std::optional<TWordClass> wordClass = ClassOf(row)) {
        text += role == Qt::DisplayRole ? QStringLiteral("  \u00b7 %1").arg(*wordClass)
                                        : QStringLiteral(", class %1").arg(*wordClass);
      }
      if (answers_.Marked(row)) text += QString::fromUtf8(kMarkText);
      return text;
    }
    case Qt::ToolTipRole: {
      const std::optional<TWordClass> wordClass = ClassOf(row);
      if (!wordClass) return {};
      const bool phrase = answers_.Line(row).find(' ') != std::string_view::npos;
      // Classes 1 and 2 read everyday, 3 to 5 common, 6 and up rare: a phrase of class 7 gives
      // "Class 7 of 8, its rarest word's: rare".
      return QStringLiteral("Class %1 of 8%2: %3")
          .arg(*wordClass)
          .arg(phrase ? QStringLiteral(", its rarest word's") : QString())
          .arg(*wordClass >= kRareClass ? QStringLiteral("rare")
               : *wordClass <= 2        ? QStringLiteral("everyday")
                                        : QStringLiteral("common"));
    }
    case kClassRole: {
      const std::optional<TWordClass> wordClass = ClassOf(row);
      return wordClass ? QVariant(static_cast<int>(*wordClass)) : QVariant();
    }
    case Qt::ForegroundRole: {
      // The palette's quieter text, which a dark theme sets as it sets the text.
      const std::optional<TWordClass> wordClass = ClassOf(row);
      if (!wordClass || *wordClass < kRareClass) return {};
      return QGuiApplication::palette().brush(QPalette::Active, QPalette::PlaceholderText);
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
  // With 4500 answers the view goes from 2000 rows to 4000 and then to 4500.
  Show(std::min(answers_.size(), shown_ + kPage));
}

}  // namespace quorvel::finder
