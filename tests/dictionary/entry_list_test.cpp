/*
 * Exercises the entry store through its public calls: entries lie end to end in one byte buffer,
 * an offset list marks where each begins and the last one ends, and zero bytes follow. The tests
 * fill lists with Add, Assign or AssignAscending, read them back through Contents, and check the
 * tail with ExpectPadded. The last two follow the stamp, which changes with the contents and
 * travels with them on copy and move.
 */
#include "engine/entry_list.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

std::vector<std::string> Contents(const TEntryList& list) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < list.size(); ++i) entries.emplace_back(list[i]);
  return entries;
}

// Readers copy a fixed 16 bytes from an entry's tail; those bytes must be
// there, and zero past the last entry.
void ExpectPadded(const TEntryList& list) {
  // Starts() has one more element than there are entries, so index size() is the end of the last
  // one. An empty or moved-from list needs that element too, since this helper reads it there.
  const char* end = list.Data() + list.Starts()[list.size()];
  for (std::size_t i = 0; i < TEntryList::kPadding; ++i) EXPECT_EQ(end[i], '\0') << i;
}

TEST(EntryList, AddKeepsEntriesInOrderAndPadded) {
  TEntryList list;
  EXPECT_TRUE(list.empty());
  ExpectPadded(list);
  // Literals break after each hex escape because C++ would otherwise read a following a, b, c or d
  // as more hex digits. The "" is an entry of no bytes, which must still be counted.
  for (const char* entry : {"\x80"
                            "abc",
                            "\x83", "",
                            "\x82"
                            "d"})
    list.Add(entry);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"\x80"
                                                      "abc",
                                                      "\x83", "",
                                                      "\x82"
                                                      "d"}));
  ExpectPadded(list);
}

TEST(EntryList, AssignTakesBytesAndOffsets) {
  TEntryList list;
  // Offsets 0, 3, 5 give bytes 0 to 2 and 3 to 4. XYZ lies past the final offset, so it belongs to
  // no entry and must give way to zeros.
  list.Assign(
      "\x80"
      "ab\x82"
      "cXYZ",
      {0, 3, 5});
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"\x80"
                                                      "ab",
                                                      "\x82"
                                                      "c"}));
  ExpectPadded(list);
}

TEST(EntryList, AssignRejectsOffsetsThatDoNotFit) {
  // In turn: no offsets at all, a first offset other than 0, a descending pair, and an end of 9
  // for only 7 bytes.
  const std::vector<std::vector<std::uint32_t>> bad = {{}, {1, 3}, {0, 4, 3}, {0, 9}};
  for (const auto& starts : bad) {
    TEntryList list;
    list.Add(
        "\x80"
        "keep");
    EXPECT_THROW(list.Assign("\x80"
                             "abcdef",
                             starts),
                 std::invalid_argument);
    // A rejected Assign must leave the earlier entries untouched.
    EXPECT_EQ(Contents(list), std::vector<std::string>{"\x80"
                                                       "keep"});
  }
}

// A loader hands over its read buffer, whose bytes past the entries are
// whatever the file held there (line ends, the rest of the text); both a
// small buffer and one large enough to live in its own mapping.
TEST(EntryList, AssignAscendingPadsOverLeftoverBytes) {
  for (const std::size_t size : {std::size_t(64), std::size_t(3) << 20}) {
    TEntryList::TBytes bytes(size, 'x');
    bytes[0] = '\x80';
    bytes[3] = '\x82';
    TEntryList::TStarts starts = {0, 3, 5};
    TEntryList list;
    list.AssignAscending(std::move(bytes), std::move(starts));
    EXPECT_EQ(Contents(list), (std::vector<std::string>{"\x80"
                                                        "xx",
                                                        "\x82"
                                                        "x"}))
        << size;
    ExpectPadded(list);
    TEntryList copy = list;
    EXPECT_EQ(Contents(copy), Contents(list)) << size;
  }
  TEntryList list;
  // The end offset 5 exceeds the 4 bytes handed over.
  EXPECT_THROW(list.AssignAscending(TEntryList::TBytes(4, 'x'), TEntryList::TStarts{0, 5}),
               std::invalid_argument);
  EXPECT_TRUE(list.empty());
}

TEST(EntryList, StampChangesWithEveryChange) {
  TEntryList list;
  std::vector<std::uint64_t> stamps = {list.Stamp()};
  list.Add(
      "\x80"
      "a");
  stamps.push_back(list.Stamp());
  list.Assign(
      "\x80"
      "b",
      {0, 2});
  stamps.push_back(list.Stamp());
  list.Clear();
  stamps.push_back(list.Stamp());
  TEntryList other;
  stamps.push_back(other.Stamp());
  // All pairs are compared, not just neighbours. The cleared list and the new one are both empty
  // yet must differ, so a stamp can't be derived from contents alone.
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    for (std::size_t j = i + 1; j < stamps.size(); ++j) EXPECT_NE(stamps[i], stamps[j]);
  }
}

TEST(EntryList, MovedFromListIsEmptyWithANewStamp) {
  TEntryList source;
  source.Add(
      "\x80"
      "abc");
  const std::uint64_t stamp = source.Stamp();

  TEntryList moved(std::move(source));
  // The stamp moves with the entries, while the emptied source takes a fresh one, so the two lists
  // never share a stamp over different contents.
  EXPECT_EQ(moved.Stamp(), stamp);
  EXPECT_EQ(Contents(moved), std::vector<std::string>{"\x80"
                                                      "abc"});
  EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): the state is defined
  EXPECT_NE(source.Stamp(), stamp);
  ExpectPadded(source);

  TEntryList assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.Stamp(), stamp);
  EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_NE(moved.Stamp(), stamp);

  const TEntryList copy = assigned;
  EXPECT_EQ(copy.Stamp(), stamp);
  EXPECT_EQ(Contents(copy), Contents(assigned));
}

}  // namespace
}  // namespace quorvel
