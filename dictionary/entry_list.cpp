#include "dictionary/entry_list.h"

#include <limits>
#include <stdexcept>

namespace quorvel {

void TEntryList::Add(std::string_view entry) {
  const std::size_t end = starts_.back();
  if (entry.size() > std::numeric_limits<std::uint32_t>::max() - end ||
      size() + 1 >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("dictionary too large");
  }
  bytes_.resize(end);
  bytes_.append(entry);
  bytes_.append(kPadding, '\0');
  starts_.push_back(static_cast<std::uint32_t>(end + entry.size()));
}

void TEntryList::Clear() {
  bytes_.assign(kPadding, '\0');
  bytes_.shrink_to_fit();
  starts_.assign(1, 0);
  starts_.shrink_to_fit();
}

void TEntryList::Assign(std::string bytes, std::vector<std::uint32_t> starts) {
  if (starts.empty() || starts.front() != 0 || starts.back() > bytes.size() ||
      starts.size() - 1 >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::invalid_argument("TEntryList::Assign: offsets do not fit the bytes");
  }
  for (std::size_t i = 1; i < starts.size(); ++i) {
    if (starts[i] < starts[i - 1]) throw std::invalid_argument("TEntryList::Assign: offsets descend");
  }
  bytes.resize(starts.back());
  bytes.append(kPadding, '\0');
  bytes_ = std::move(bytes);
  starts_ = std::move(starts);
}

std::size_t TEntryList::BytesHeld() const {
  return bytes_.capacity() + starts_.capacity() * sizeof(std::uint32_t);
}

}  // namespace quorvel
