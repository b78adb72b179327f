/*
 * Holds the entries end to end in one byte buffer with kPadding zero bytes behind them. Entry i
 * runs from starts_[i] to starts_[i + 1], so there is one offset more than entries, and an empty
 * list has the single offset 0. Every change of contents ends with a new stamp, by which a holder
 * can tell that the list is no longer what it was.
 */
#include "dictionary/entry_list.h"

#include <atomic>
#include <limits>
#include <stdexcept>
#include <utility>

namespace quorvel {
namespace {

// One counter for every list in the program, so that no two states of any
// lists share a stamp.
std::atomic<std::uint64_t> lastStamp{0};

}  // namespace

void TEntryList::Restamp() { stamp_ = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

TEntryList::TEntryList(TEntryList&& other)
    : bytes_(std::move(other.bytes_)), starts_(std::move(other.starts_)), stamp_(other.stamp_) {
  // The source's stamp now belongs to the moved contents, so Clear gives it a fresh one and
  // restores its single offset and padding.
  other.Clear();
}

TEntryList& TEntryList::operator=(TEntryList&& other) {
  if (this != &other) {
    bytes_ = std::move(other.bytes_);
    starts_ = std::move(other.starts_);
    stamp_ = other.stamp_;
    other.Clear();
  }
  return *this;
}

void TEntryList::Add(std::string_view entry) {
  const std::size_t end = starts_.back();
  // Subtracting avoids overflow in the sum: with end at 4,294,967,290, an entry of 5 bytes fits
  // and one of 6 is refused, before anything has changed.
  if (entry.size() > std::numeric_limits<std::uint32_t>::max() - end ||
      size() + 1 >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("dictionary too large");
  }
  // Drops the padding so that the new entry directly follows the last.
  bytes_.resize(end);
  bytes_.insert(bytes_.end(), entry.begin(), entry.end());
  bytes_.resize(bytes_.size() + kPadding, '\0');
  starts_.push_back(static_cast<std::uint32_t>(end + entry.size()));
  Restamp();
}

void TEntryList::Clear() {
  bytes_.assign(kPadding, '\0');
  bytes_.shrink_to_fit();
  starts_.assign(1, 0);
  starts_.shrink_to_fit();
  Restamp();
}

void TEntryList::Assign(std::string bytes, std::vector<std::uint32_t> starts) {
  // Equal neighbours pass, as they mark an empty entry. AssignAscending does not check the order
  // itself and relies on its caller for it.
  for (std::size_t i = 1; i < starts.size(); ++i) {
    if (starts[i] < starts[i - 1])
      throw std::invalid_argument("TEntryList::Assign: offsets descend");
  }
  AssignAscending(TBytes(bytes.begin(), bytes.end()), TStarts(starts.begin(), starts.end()));
}

void TEntryList::AssignAscending(TBytes bytes, TStarts starts) {
  if (starts.empty() || starts.front() != 0 || starts.back() > bytes.size() ||
      starts.size() - 1 >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::invalid_argument("TEntryList::Assign: offsets do not fit the bytes");
  }
  // Cuts off bytes beyond the last offset first; otherwise they would remain where the zero
  // padding belongs.
  bytes.resize(starts.back());
  bytes.resize(starts.back() + kPadding, '\0');
  bytes_ = std::move(bytes);
  starts_ = std::move(starts);
  Restamp();
}

std::size_t TEntryList::BytesHeld() const {
  return bytes_.capacity() + starts_.capacity() * sizeof(std::uint32_t);
}

}  // namespace quorvel
