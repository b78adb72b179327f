// The answers of one search as the finder holds them: the lines' text one
// after another without line ends, and where each line ends. Millions of
// phrases cost little more than their text this way; a list of strings would
// cost several times as much. The text lies in blocks of a megabyte that are
// never moved, so a growing answer is never copied to a larger buffer, which
// would hold up the window while it streams in. Qt-free, so the tests and
// the benchmark read it without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::finder {

// Lines as a search hands them over, a few thousand at a time: what the
// worker thread fills and the window appends.
class TAnswerBatch {
 public:
  // Adds `line` (without a line end); `marked` sets its mark, such as a
  // pangram's, which is shown but never copied.
  void Add(std::string_view line, bool marked = false);
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // How many bytes of text the batch holds.
  std::size_t TextSize() const { return text_.size(); }

 private:
  friend class TAnswerList;
  std::string text_;
  std::vector<std::uint32_t> ends_;    // one past each line's last byte in text_
  std::vector<std::uint32_t> marked_;  // the marked lines' numbers, ascending
};

class TAnswerList {
 public:
  // The most text a list holds: the line offsets are 32 bits wide.
  static constexpr std::size_t kLargestText = std::size_t{1} << 31;

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  // Line `row` (below size()); valid until the list is cleared.
  std::string_view Line(std::size_t row) const;
  // Whether line `row` carries a mark.
  bool Marked(std::size_t row) const;

  // Appends the batch's lines. Returns false, appending nothing, when the
  // text would grow past kLargestText.
  bool Append(const TAnswerBatch& batch);
  void Clear();

  // Lines first to first + count - 1, each followed by "\n": what
  // quorvel-cli prints for them. Marks are not part of it.
  std::string Text(std::size_t first, std::size_t count) const;
  std::string Text() const { return Text(0, size()); }

  // The bytes the list holds on the heap, for the benchmark.
  std::size_t Bytes() const;

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;

  void AddLine(std::string_view line);

  // A line lies whole in one block; a block holds at least kBlock bytes, or
  // one longer line.
  std::vector<std::string> blocks_;
  // Where each block's text begins in the lines' text taken as a whole.
  std::vector<std::uint32_t> blockStarts_;
  std::uint32_t size_ = 0;           // the bytes of text in all
  std::vector<std::uint32_t> ends_;  // one past each line's last byte, in the whole
  std::vector<std::uint32_t> marked_;
};

}  // namespace quorvel::finder
