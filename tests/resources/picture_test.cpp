#include "mainwindow/picture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include "resources/resources.h"

namespace quorvel {
namespace {

// Offset of the first marker 0xFF `code` in a JPEG file, or npos.
std::size_t FindMarker(const std::string& jpeg, unsigned char code) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF &&
        static_cast<unsigned char>(jpeg[i + 1]) == code)
      return i;
  }
  return std::string::npos;
}

// Where the entropy-coded data of the first scan starts.
std::size_t ScanDataStart(const std::string& jpeg) {
  const std::size_t sos = FindMarker(jpeg, 0xDA);
  const std::size_t length =
      (static_cast<unsigned char>(jpeg[sos + 2]) << 8) | static_cast<unsigned char>(jpeg[sos + 3]);
  return sos + 2 + length;
}

// A small JPEG made with libjpeg, for colour spaces the embedded picture
// does not have.
std::string EncodeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                       const std::vector<unsigned char>& pixels) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + stride * cinfo.next_scanline;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return jpeg;
}

TEST(Picture, EmbeddedPictureDecodesToItsSize) {
  const TPictureDecode decode = DecodeJpeg(PictureJpeg());
  ASSERT_TRUE(decode.ok()) << decode.error;
  EXPECT_EQ(decode.picture.width, 386);
  EXPECT_EQ(decode.picture.height, 318);
  ASSERT_EQ(decode.picture.pixels.size(), 386u * 318u * 3u);

  // The title band is teal (42, 157, 143): red low, green and blue high. A
  // swapped channel order or a wrong row stride would show here.
  const std::size_t at = (30u * 386u + 20u) * 3u;
  EXPECT_NEAR(decode.picture.pixels[at + 0], 42, 12);
  EXPECT_NEAR(decode.picture.pixels[at + 1], 157, 12);
  EXPECT_NEAR(decode.picture.pixels[at + 2], 143, 12);
}

TEST(Picture, GreyScaleComesOutAsRgb) {
  const int width = 16, height = 8;
  std::vector<unsigned char> grey(width * height);
  for (int i = 0; i < width * height; ++i) grey[i] = static_cast<unsigned char>(40 + 12 * (i % 16));
  const TPictureDecode decode = DecodeJpeg(EncodeJpeg(width, height, 1, JCS_GRAYSCALE, grey));
  ASSERT_TRUE(decode.ok()) << decode.error;
  ASSERT_EQ(decode.picture.width, width);
  ASSERT_EQ(decode.picture.height, height);
  ASSERT_EQ(decode.picture.pixels.size(), grey.size() * 3);
  for (std::size_t i = 0; i < grey.size(); ++i) {
    const unsigned char* rgb = &decode.picture.pixels[i * 3];
    EXPECT_EQ(rgb[0], rgb[1]) << "pixel " << i;
    EXPECT_EQ(rgb[1], rgb[2]) << "pixel " << i;
    EXPECT_NEAR(rgb[0], grey[i], 6) << "pixel " << i;
  }
}

TEST(Picture, CmykIsRefused) {
  const std::vector<unsigned char> cmyk(8 * 8 * 4, 100);
  const TPictureDecode decode = DecodeJpeg(EncodeJpeg(8, 8, 4, JCS_CMYK, cmyk));
  EXPECT_FALSE(decode.ok());
  EXPECT_NE(decode.error.find("CMYK"), std::string::npos) << decode.error;
  EXPECT_TRUE(decode.picture.pixels.empty());
}

// Each damaged picture must come back as a failure with a message: none may
// end the process, and none may pass as a picture with a grey patch.
TEST(Picture, DamagedPictureFailsCleanly) {
  const std::string good(PictureJpeg());
  const std::size_t scan = ScanDataStart(good);
  const std::size_t sof = FindMarker(good, 0xC0);
  ASSERT_NE(sof, std::string::npos);

  std::string badMarker = good;
  badMarker[(scan + good.size()) / 2] = '\xFF';
  badMarker[(scan + good.size()) / 2 + 1] = '\xD3';

  std::string hugeHeader = good;
  for (std::size_t at : {sof + 5, sof + 7}) {  // height, then width, big-endian
    hugeHeader[at] = '\xFD';
    hugeHeader[at + 1] = '\xE8';
  }

  struct Case {
    const char* name;
    std::string jpeg;
    const char* reason;  // a part of the message
  };
  const Case cases[] = {
      {"empty input", "", "Empty input"},
      {"garbage bytes", "Quorvel does not draw pictures.", "Not a JPEG file"},
      {"only the start marker", good.substr(0, 2), "Premature end"},
      {"cut after the header", good.substr(0, scan), "Premature end"},
      {"cut halfway through the scan", good.substr(0, (scan + good.size()) / 2), "Premature end"},
      {"stray marker in the scan", badMarker, "Corrupt JPEG data"},
      {"header claims 65000 x 65000", hugeHeader, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPictureDecode decode = DecodeJpeg(c.jpeg);
    EXPECT_FALSE(decode.ok());
    EXPECT_NE(decode.error.find(c.reason), std::string::npos) << decode.error;
    EXPECT_EQ(decode.picture.width, 0);
    EXPECT_TRUE(decode.picture.pixels.empty());
  }
}

}  // namespace
}  // namespace quorvel
