// Packing a plain text in UTF-8 that holds letters beyond a to z: its words
// are runs of Unicode's letters, in NFC and lowercase. Used by plain_text.cpp
// alone; the ASCII path stays there.
#pragma once

#include <string_view>

#include "engine/entry_list.h"

namespace quorvel {

// Packs the words of the UTF-8 text `text`, sorted by their bytes, once
// each: returns the entries' bytes and sets `starts` to their offsets.
TEntryList::TBytes PackUtf8Text(std::string_view text, TEntryList::TStarts& starts);

}  // namespace quorvel
