// Packing a plain text into dictionary entries: the words are gathered,
// sorted, stripped of repeats and packed each against the one before. In
// ASCII text, and in text that is not UTF-8, a word is a run of the letters
// a to z after lowercasing; such words are found where they stand and
// sorted with a radix sort. In UTF-8 text beyond ASCII, a word is a run of
// Unicode's letters (each with the combining marks after it), in NFC and
// lowercase; such words sort in byte order, which is the order of their
// characters' code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/entry_list.h"
#include "platform/files.h"

namespace quorvel {

// Plain text lines: LF ends a line, every CR is dropped, a Ctrl-Z at a line's
// start ends the text and one inside a line ends that line. Returns the
// entries' bytes, with room for TEntryList::kPadding after them, and sets
// `starts` to their offsets, as TEntryList::AssignAscending takes them. `text` is worked on in
// place and holds nothing useful afterwards; with room for kPlainTextSpare more bytes it is not
// reallocated. The text must be shorter than 2^32 bytes.
// `letters`, when given, is set to the kind of text it was.
inline constexpr std::size_t kPlainTextSpare = 64;
enum class TPlainTextLetters {
  Ascii,    // no byte of 0x80 or above
  Utf8,     // valid UTF-8 with such bytes: Unicode's letters make the words
  NotUtf8,  // such bytes that are not UTF-8 (Latin-1, say): a to z alone
};
TEntryList::TBytes PackPlainText(TFileBytes& text, TEntryList::TStarts& starts,
                                 TPlainTextLetters* letters = nullptr);
// The same in batches of `batchWords` words or more (PackPlainText picks the
// size from the text's), each sorted and packed on its own, then merged; the
// result does not depend on the batches' size. With more than one batch the
// text is freed once the last is packed. In UTF-8 text, the words beyond
// ASCII are kept apart from the batches and put among them at the end.
TEntryList::TBytes PackPlainText(TFileBytes& text, TEntryList::TStarts& starts,
                                 std::size_t batchWords, TPlainTextLetters* letters = nullptr);

// Which kind of text `text` is (see TPlainTextLetters).
TPlainTextLetters PlainTextLettersOf(std::string_view text);

// The warning for a plain text `fileName` that is not UTF-8.
std::string NotUtf8Warning(const std::string& fileName);

}  // namespace quorvel
