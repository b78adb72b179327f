/*
 * Keeps a list's entries and offsets in storage that copies share, without letting a change to one
 * list show in another. Appending first copies a storage that is shared; clearing and assigning
 * put a new one in its place. The last offset marks where the entries end and the zero padding
 * begins, so appending starts from it.
 */
#include "engine/entry_list.h"

#include <atomic>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/errors.h"

namespace quorvel {
namespace {

// One counter for every list in the program, so that no two states of any
// lists share a stamp.
std::atomic<std::uint64_t> lastStamp{0};

}  // namespace

void TEntryList::Restamp() { stamp_ = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

TEntryList::TStorage& TEntryList::Own() {
  if (storage_.use_count() > 1) storage_ = std::make_shared<TStorage>(*storage_);
  return *storage_;
}

TEntryList::TEntryList(TEntryList&& other)
    : storage_(std::move(other.storage_)), stamp_(other.stamp_) {
  // The move left other.storage_ null, which size() and Data() would dereference; Clear() gives it
  // an empty storage.
  other.Clear();
}

TEntryList& TEntryList::operator=(TEntryList&& other) {
  if (this != &other) {
    storage_ = std::move(other.storage_);
    stamp_ = other.stamp_;
    other.Clear();
  }
  return *this;
}

void TEntryList::Add(std::string_view entry) {
  const std::size_t end = storage_->starts.back();
  // Subtracting from the limit keeps the test from wrapping. Both tests come before Own(), so a
  // refused entry leaves the list and its stamp as they were.
  if (entry.size() > std::numeric_limits<std::uint32_t>::max() - end ||
      size() + 1 >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw EDictionaryTooLarge("The dictionary is too large");
  }
  TStorage& storage = Own();
  // Cuts off the old padding so the entry follows the last one directly: adding "cd" to "ab" gives
  // offsets 0, 2, 4 and 4 + 16 bytes.
  storage.bytes.resize(end);
  storage.bytes.insert(storage.bytes.end(), entry.begin(), entry.end());
  storage.bytes.resize(storage.bytes.size() + kPadding, '\0');
  storage.starts.push_back(static_cast<std::uint32_t>(end + entry.size()));
  Restamp();
}

void TEntryList::Clear() {
  // A fresh storage rather than Own(): nothing of a shared one is kept.
  storage_ = std::make_shared<TStorage>();
  storage_->bytes.assign(kPadding, '\0');
  storage_->starts.assign(1, 0);
  Restamp();
}

void TEntryList::Assign(std::string bytes, std::vector<std::uint32_t> starts) {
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
  // Shrinks first, so that bytes past the last offset are replaced by zeros and do not remain as
  // padding.
  bytes.resize(starts.back());
  bytes.resize(starts.back() + kPadding, '\0');
  storage_ = std::make_shared<TStorage>(TStorage{std::move(bytes), std::move(starts)});
  Restamp();
}

std::size_t TEntryList::BytesHeld() const {
  return storage_->bytes.capacity() + storage_->starts.capacity() * sizeof(std::uint32_t);
}

}  // namespace quorvel
