/*
 * Batches gather lines with their end offsets, and the list copies them into its blocks, turning
 * offsets and mark numbers from batch-relative to list-wide. Reading goes the other way: a row's
 * end offsets give its span in the whole text, and a search of the block starts finds the block
 * holding it. Marks must stay ascending, since they are looked up by binary search.
 */
#include "finder/answer_list.h"

#include <algorithm>

namespace quorvel::finder {

void TAnswerBatch::Add(std::string_view line, bool marked) {
  // Taken before the push to ends_, so the count is this line's own number.
  if (marked) marked_.push_back(static_cast<std::uint32_t>(ends_.size()));
  text_.append(line);
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

bool TAnswerList::Marked(std::size_t row) const {
  return std::binary_search(marked_.begin(), marked_.end(), static_cast<std::uint32_t>(row));
}

std::string_view TAnswerList::Line(std::size_t row) const {
  const std::uint32_t begin = row == 0 ? 0 : ends_[row - 1];
  const std::uint32_t end = ends_[row];
  if (begin == end) return {};
  // The last block starting at or before begin: with starts 0 and 1000000, begin 1000000 gives
  // block 1.
  const std::size_t block =
      std::upper_bound(blockStarts_.begin(), blockStarts_.end(), begin) - blockStarts_.begin() - 1;
  return std::string_view(blocks_[block]).substr(begin - blockStarts_[block], end - begin);
}

void TAnswerList::AddLine(std::string_view line) {
  // Appending only within spare capacity keeps the block's buffer in place, so views from Line
  // stay valid.
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < line.size()) {
    blocks_.emplace_back().reserve(std::max(kBlock, line.size()));
    blockStarts_.push_back(size_);
  }
  blocks_.back().append(line);
  size_ += static_cast<std::uint32_t>(line.size());
  ends_.push_back(size_);
}

bool TAnswerList::Append(const TAnswerBatch& batch) {
  if (batch.empty()) return true;
  // Checked before anything changes, so a refused batch leaves the list as it was.
  if (size_ + batch.text_.size() > kLargestText) return false;
  const auto firstRow = static_cast<std::uint32_t>(ends_.size());
  std::uint32_t begin = 0;
  for (const std::uint32_t end : batch.ends_) {
    AddLine(std::string_view(batch.text_).substr(begin, end - begin));
    begin = end;
  }
  // With 10 rows held, batch marks 0 and 3 become 10 and 13, above every earlier mark.
  for (const std::uint32_t row : batch.marked_) marked_.push_back(firstRow + row);
  return true;
}

void TAnswerList::Clear() {
  // Lets a long answer's memory go rather than keeping its capacity.
  std::vector<std::string>().swap(blocks_);
  std::vector<std::uint32_t>().swap(blockStarts_);
  size_ = 0;
  std::vector<std::uint32_t>().swap(ends_);
  std::vector<std::uint32_t>().swap(marked_);
}

std::size_t TAnswerList::Bytes() const {
  // Capacity counts, not use: one short line already reports a full block.
  std::size_t bytes =
      (blockStarts_.capacity() + ends_.capacity() + marked_.capacity()) * sizeof(std::uint32_t);
  for (const std::string& block : blocks_) bytes += block.capacity();
  return bytes;
}

std::string TAnswerList::Text(std::size_t first, std::size_t count) const {
  std::string text;
  if (first >= size()) return text;
  // Subtracting cannot wrap, as first is below size().
  count = std::min(count, size() - first);
  const std::uint32_t begin = first == 0 ? 0 : ends_[first - 1];
  text.reserve(std::size_t{ends_[first + count - 1]} - begin + count);
  for (std::size_t row = first; row < first + count; ++row) {
    text.append(Line(row));
    text.push_back('\n');
  }
  return text;
}

}  // namespace quorvel::finder
