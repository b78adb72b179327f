#include "finder/answer_list.h"

#include <algorithm>

namespace quorvel::finder {

void TAnswerBatch::Add(std::string_view line, bool marked) {
  if (marked) marked_.push_back(static_cast<std::uint32_t>(ends_.size()));
  text_.append(line);
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

bool TAnswerList::Marked(std::size_t row) const {
  return std::binary_search(marked_.begin(), marked_.end(), static_cast<std::uint32_t>(row));
}

bool TAnswerList::Append(const TAnswerBatch& batch) {
  if (batch.empty()) return true;
  if (text_.size() + batch.text_.size() > kLargestText) return false;
  const auto base = static_cast<std::uint32_t>(text_.size());
  const auto firstRow = static_cast<std::uint32_t>(ends_.size());
  text_.append(batch.text_);
  ends_.reserve(ends_.size() + batch.ends_.size());
  for (const std::uint32_t end : batch.ends_) ends_.push_back(base + end);
  for (const std::uint32_t row : batch.marked_) marked_.push_back(firstRow + row);
  return true;
}

void TAnswerList::Clear() {
  // Lets a long answer's memory go rather than keeping its capacity.
  std::string().swap(text_);
  std::vector<std::uint32_t>().swap(ends_);
  std::vector<std::uint32_t>().swap(marked_);
}

std::string TAnswerList::Text(std::size_t first, std::size_t count) const {
  std::string text;
  if (first >= size()) return text;
  count = std::min(count, size() - first);
  const std::uint32_t begin = first == 0 ? 0 : ends_[first - 1];
  text.reserve(ends_[first + count - 1] - begin + count);
  for (std::size_t row = first; row < first + count; ++row) {
    text.append(Line(row));
    text.push_back('\n');
  }
  return text;
}

}  // namespace quorvel::finder
