// Splitting a packed dictionary file into its entries: the lines, with their
// line ends dropped, back to back in the buffer that was read.
#pragma once

#include <cstddef>

#include "dictionary/entry_list.h"
#include "platform/files.h"

namespace quorvel {

// Splits packed lines: CR LF, CR or LF ends a line and NUL ends the text.
// Drops the line ends in place, so entry i is bytes[starts[i], starts[i + 1]),
// shrinks `bytes` to the entries and returns the starts. Empty lines carry no
// flag byte and hence no entry; they are skipped. With room for
// kPackedLinesSpare more bytes in `bytes`, nothing is reallocated.
inline constexpr std::size_t kPackedLinesSpare = 65;
TEntryList::TStarts SplitPackedLines(TFileBytes& bytes);

}  // namespace quorvel
