#include "engine/packed_lines.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

std::vector<std::string> Split(const std::string& text) {
  TFileBytes bytes(text.begin(), text.end());
  const TEntryList::TStarts starts = SplitPackedLines(bytes);
  std::vector<std::string> lines;
  EXPECT_FALSE(starts.empty());
  if (starts.empty()) return lines;
  EXPECT_EQ(starts.front(), 0u);
  EXPECT_EQ(starts.back(), bytes.size());
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    EXPECT_LT(starts[i], starts[i + 1]) << "empty entry " << i;
    lines.emplace_back(bytes.data() + starts[i], starts[i + 1] - starts[i]);
  }
  return lines;
}

// The lines of `text` one byte at a time: what the splitter must find.
std::vector<std::string> SplitByBytes(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text.substr(0, text.find('\0'))) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// 62 bytes of one line, so that what follows straddles the first 64 bytes.
const std::string kLong(62, 'x');

TEST(PackedLines, SplitsAtEveryKindOfLineEnd) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\r\n\r\n\n\r", {}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\r\nb\r\r\n", {"a", "b"}},
      {"a\r\n", {"a"}},
      {std::string("ab\0cd\r\nef", 9), {"ab"}},
      {kLong + "\r\nz", {kLong, "z"}},         // CR LF across the 64-byte boundary
      {kLong + "a\r\nz", {kLong + "a", "z"}},  // CR last, LF first
      {kLong + "ab\r\nz", {kLong + "ab", "z"}},
      {kLong + "a\rz", {kLong + "a", "z"}},
      {std::string(200, 'y') + "\nz", {std::string(200, 'y'), "z"}},
      {std::string(130, 'y'), {std::string(130, 'y')}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Split(c.text), c.lines) << "text size " << c.text.size();
  }
}

// Short lines of few distinct bytes, every mix of line ends, both buffer
// sizes the allocator treats differently: the splitter must agree with a
// byte-by-byte split wherever a line or a CR LF falls.
TEST(PackedLines, AgreesWithASplitByBytes) {
  std::mt19937 random(12345);
  const char alphabet[] = {'\r', '\n', '\x80', '\x83', 'a', 'b', 'a', 'c'};
  for (const std::size_t size : {1u, 63u, 64u, 65u, 129u, 1000u, 1u << 21}) {
    for (int round = 0; round < (size > 10000 ? 2 : 200); ++round) {
      std::string text(size, ' ');
      for (char& c : text) c = alphabet[random() % sizeof alphabet];
      EXPECT_EQ(Split(text), SplitByBytes(text)) << "size " << size << " round " << round;
    }
  }
}

}  // namespace
}  // namespace quorvel
