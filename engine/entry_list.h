// TEntryList: the dictionary's packed entries in one contiguous byte buffer
// with an offset per entry, so a dictionary of a few hundred thousand words
// costs a few bytes a word and no allocation per entry. Copies share the
// buffers until one of them changes, so a word store and its dictionary hold
// one set of entries between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory.h"

namespace quorvel {

class TEntryList {
 public:
  // Bytes readable past the end of every entry: the buffer always ends in this
  // many zero bytes, so a reader may copy a fixed 16 bytes of any entry's tail.
  static constexpr std::size_t kPadding = 16;

  // The storage a loader fills and hands over whole.
  using TBytes = THugePageVector<char>;
  using TStarts = THugePageVector<std::uint32_t>;

  TEntryList() { Clear(); }
  // A copy shares the buffers: it costs no copying until one side changes.
  TEntryList(const TEntryList&) = default;
  TEntryList& operator=(const TEntryList&) = default;
  // A list moved from is left empty (with a fresh stamp), never half-made.
  TEntryList(TEntryList&& other);
  TEntryList& operator=(TEntryList&& other);

  std::size_t size() const { return storage_->starts.size() - 1; }
  bool empty() const { return size() == 0; }

  // Entry i; the view stays valid until the list changes.
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t* starts = Starts();
    return std::string_view(Data() + starts[i], starts[i + 1] - starts[i]);
  }

  // Appends one entry. Raises EDictionaryTooLarge past 4 GiB of entries or
  // 2^31 - 1 of them.
  void Add(std::string_view entry);

  void Clear();

  // Replaces the list: entry i is bytes[starts[i], starts[i + 1]). `starts`
  // must be ascending, begin at 0 and end at the entries' total size, which
  // may be less than bytes.size(); the rest of `bytes` is dropped.
  void Assign(std::string bytes, std::vector<std::uint32_t> starts);

  // Assign for a loader that made the offsets ascending itself (a split of
  // lines, a packing in order): takes both buffers over without copying and
  // checks only their ends. Raises std::invalid_argument as Assign does when
  // `starts` is empty, does not begin at 0 or ends past bytes.size().
  void AssignAscending(TBytes bytes, TStarts starts);

  // Memory the list holds, buffers' capacities included (shared ones too).
  std::size_t BytesHeld() const;

  // The raw storage, for tight loops: entry i spans
  // Data()[Starts()[i] .. Starts()[i + 1]). Valid until the list changes.
  const char* Data() const { return storage_->bytes.data(); }
  const std::uint32_t* Starts() const { return storage_->starts.data(); }

  // A value that changes with every Add, Clear, Assign or move, and is never
  // reused by another list: whoever has checked the entries once can tell from
  // it whether they are still the ones checked. A copy shares its source's
  // stamp, as it holds the same entries.
  std::uint64_t Stamp() const { return stamp_; }

 private:
  struct TStorage {
    TBytes bytes;    // the entries back to back, then kPadding zeros
    TStarts starts;  // size() + 1 offsets into bytes
  };
  // The storage, copied first when another list shares it.
  TStorage& Own();
  void Restamp();

  std::shared_ptr<TStorage> storage_;
  std::uint64_t stamp_ = 0;
};

}  // namespace quorvel
