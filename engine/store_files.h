// Dictionary files as the engine reads and writes them: a file's bytes made
// into a word store, and the texts that a save writes. Asks nothing and
// shows nothing; the dictionary unit adds the dialog, the messages and the
// busy cursor.
#pragma once

#include <string>
#include <string_view>

#include "engine/word_store.h"
#include "platform/files.h"

namespace quorvel {

// The message for a dictionary file that does not exist.
std::string DictionaryNotFoundText(const std::string& fileName);

// The store of a dictionary file's bytes, packed or plain text as
// FileFormatOf (file_format.h) decides; a UTF-8 byte-order mark before plain
// text is skipped. Raises EFormatError naming `fileName` for UTF-16 and UTF-32. `bytes`
// needs room for TEntryList::kPadding + 64 more bytes to be worked on in
// place; otherwise it is reallocated. `warning`, when given, is set to what
// the user should know of a file that loaded (NotUtf8Warning for a plain
// text with bytes beyond ASCII that is not UTF-8), or emptied.
TWordStore WordStoreFromBytes(TFileBytes bytes, const std::string& fileName,
                              std::string* warning = nullptr);

// Reads `fileName` whole into a store. Raises EDictionaryNotFound when no
// such file exists (a folder does not count), EInOutError (or one of its
// kinds) when it cannot be read or is 2 GiB or more, and EFormatError for
// UTF-16 and UTF-32. `warning` as for WordStoreFromBytes.
TWordStore ReadWordStore(const std::string& fileName, std::string* warning = nullptr);

// Whether a save to `fileName` writes the plain word list: its extension
// (from the last '.' on, unless a folder separator follows) is ".txt" in any
// case.
bool IsPlainWordListName(const std::string& fileName);

// The packed file of `store`: every entry as it is, each line ending in CR LF.
std::string PackedText(const TWordStore& store);

// The plain word list of `store`: every word, whatever its length, in
// dictionary order, each line ending in CR LF.
std::string WordListText(const TWordStore& store);

// Takes the next word (a run of the letters a to z) of a plain text line,
// starting at 1-based position `position`. Returns the word and moves
// `position` past the separator that ended it; returns "" and sets
// `position` to 0 when no letter is left. An empty line or a position of 0
// returns "" and leaves `position` unchanged.
std::string ScanWord(std::string_view line, std::size_t& position);

}  // namespace quorvel
