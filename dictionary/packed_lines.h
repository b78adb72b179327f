// Splitting a packed dictionary file into its entries: the lines, with their
// line ends dropped, back to back in the buffer that was read.
#pragma once

#include <cstddef>

#include "dictionary/entry_list.h"
#include "platform/files.h"

namespace quorvel {

// Which code splits the lines. Both give the same result; the wide one needs
// a processor with SSSE3, POPCNT and BMI2 and moves 16 bytes at a time
// instead of a line at a time.
enum class TLineSplitter { Best, Portable, Wide };

// Whether this processor runs the wide splitter.
bool WideLineSplitterAvailable();

// Splits packed lines: CR LF, CR or LF ends a line and NUL ends the text.
// Drops the line ends in place, so entry i is bytes[starts[i], starts[i + 1]),
// shrinks `bytes` to the entries and returns the starts. Empty lines carry no
// flag byte and hence no entry; they are skipped. With room for
// kPackedLinesSpare more bytes in `bytes`, nothing is reallocated. Asking for
// the wide splitter where it is not available gets the portable one.
inline constexpr std::size_t kPackedLinesSpare = 65;
TEntryList::TStarts SplitPackedLines(TFileBytes& bytes,
                                     TLineSplitter splitter = TLineSplitter::Best);

}  // namespace quorvel
