#include "resources/resources.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(Resources, PictureIsAJpegOfAbout25kB) {
  const std::string_view jpeg = PictureJpeg();
  ASSERT_GE(jpeg.size(), 2u);
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  EXPECT_GE(jpeg.size(), 15'000u);
  EXPECT_LE(jpeg.size(), 40'000u);
}

// Reads the PNG's chunks by hand: the icon must be 32 x 32 with a palette of
// at most 16 colours, which is what the window's title bar is given.
TEST(Resources, IconIsA32By32PngWithSixteenColours) {
  const std::string_view png = IconPng();
  ASSERT_GT(png.size(), 8u + 25u);
  ASSERT_EQ(png.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));

  // The first chunk is IHDR: width, height, bit depth, colour type, ...
  ASSERT_EQ(BigEndian32(png, 8), 13u);
  ASSERT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian32(png, 16), 32u);
  EXPECT_EQ(BigEndian32(png, 20), 32u);
  EXPECT_EQ(static_cast<unsigned char>(png[25]), 3) << "colour type: not a palette image";

  std::size_t paletteEntries = 0;
  bool sawEnd = false;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian32(png, at);
    const std::string_view type = png.substr(at + 4, 4);
    ASSERT_LE(at + 12 + length, png.size()) << "chunk " << type << " runs past the end";
    if (type == "PLTE") {
      EXPECT_EQ(length % 3, 0u);
      paletteEntries = length / 3;
    }
    if (type == "IEND") sawEnd = true;
    at += 12 + length;
  }
  EXPECT_TRUE(sawEnd);
  EXPECT_GE(paletteEntries, 2u);
  EXPECT_LE(paletteEntries, 16u);
}

TEST(Resources, IntroductionHasTenLinesThatFitTheBox) {
  const std::string_view text = IntroductionText();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 10u);
  for (std::string_view line : lines) {
    EXPECT_FALSE(line.empty());
    // About 55 characters of Arial 20 px fill the 601 px box.
    EXPECT_LE(line.size(), 55u) << line;
    EXPECT_EQ(line.find('\r'), std::string_view::npos) << line;
  }
}

TEST(Resources, CreditLineNamesTheProgramAndItsAuthors) {
  const std::string_view line = CreditLine();
  EXPECT_EQ(line.substr(0, 7), "Quorvel");
  EXPECT_NE(line.find("the Quorvel developers"), std::string_view::npos) << line;
  EXPECT_EQ(line.find('/'), std::string_view::npos) << "a path or address shows: " << line;
}

TEST(Resources, AboutPageLiesInTheProgramFolder) {
  EXPECT_EQ(AboutPagePath("/usr/lib/quorvel/"), "/usr/lib/quorvel/about.html");
}

// The page is opened from wherever the program lies, through a link or not,
// so it carries its picture inside and names no folder of the build machine.
TEST(AboutPage, CarriesItsPictureAndNoBuildPath) {
  std::ifstream in(QUORVEL_TEST_ABOUT_PAGE);
  ASSERT_TRUE(in) << QUORVEL_TEST_ABOUT_PAGE << " was not made";
  std::stringstream read;
  read << in.rdbuf();
  const std::string html = read.str();
  EXPECT_NE(html.find("<title>About Quorvel</title>"), std::string::npos);
  EXPECT_NE(html.find("<img src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
  for (const char* folder : {QUORVEL_TEST_SOURCE_DIR, QUORVEL_TEST_BINARY_DIR}) {
    EXPECT_EQ(html.find(folder), std::string::npos) << folder;
  }
}

}  // namespace
}  // namespace quorvel
