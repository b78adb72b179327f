// A query's fault in quorvel-cli's words: the one place where a search's
// TQueryFault becomes a message.
#pragma once

#include <string>

#include "search/search_table.h"

namespace quorvel::cli {

// The message for `fault` of `query`, without the program's name: such as
// "match: 'x' in pattern 'ax' is not a letter, '?', '*', '@', '#' or a set
// such as [abc]" or "no ladder from cold to warm".
std::string FaultText(const TQueryFault& fault, const TQuery& query);

}  // namespace quorvel::cli
