// Packing a plain text into dictionary entries: the words (runs of the
// letters a to z after lowercasing) are gathered where they stand, sorted
// with a radix sort, stripped of repeats and packed each against the one
// before.
#pragma once

#include <cstddef>

#include "engine/entry_list.h"
#include "platform/files.h"

namespace quorvel {

// Plain text lines: LF ends a line, every CR is dropped, a Ctrl-Z at a line's
// start ends the text and one inside a line ends that line. Returns the
// entries' bytes, with room for TEntryList::kPadding after them, and sets
// `starts` to their offsets, as TEntryList::AssignAscending takes them. `text` is worked on in
// place and holds nothing useful afterwards; with room for kPlainTextSpare more bytes it is not
// reallocated. The text must be shorter than 2^32 bytes.
inline constexpr std::size_t kPlainTextSpare = 64;
TEntryList::TBytes PackPlainText(TFileBytes& text, TEntryList::TStarts& starts);
// The same in batches of `batchWords` words or more (PackPlainText picks the
// size from the text's), each sorted and packed on its own, then merged; the
// result does not depend on the batches' size. With more than one batch the
// text is freed once the last is packed.
TEntryList::TBytes PackPlainText(TFileBytes& text, TEntryList::TStarts& starts,
                                 std::size_t batchWords);

}  // namespace quorvel
