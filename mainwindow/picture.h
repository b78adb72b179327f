// Decoding the window's JPEG picture into plain RGB rows, without Qt, so that
// a damaged picture becomes a result the window can check instead of a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A decoded picture: `height` rows of `width` pixels, top row first, three
// bytes (red, green, blue) per pixel and no padding between rows.
struct TRgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

struct TPictureDecode {
  TRgbPicture picture;  // empty unless the decode succeeded
  std::string error;    // libjpeg's message, or ours; empty on success

  bool ok() const { return error.empty(); }
};

// Decodes the JPEG file held in `jpeg`. Colour and grey-scale pictures come
// out as RGB; CMYK pictures are refused. Fails, with the reason in `error`,
// on anything libjpeg reports: errors, and also the warnings it gives for
// damaged data (a truncated file, a corrupt scan), since libjpeg would
// otherwise fill the damaged part with grey and call it a success. Pictures
// with more than kMaxPicturePixels pixels are refused before decoding.
// Never ends the process.
TPictureDecode DecodeJpeg(std::string_view jpeg);

// Far above any picture the window shows, low enough that a damaged header
// claiming a huge size cannot make the decoder ask for gigabytes.
inline constexpr std::uint64_t kMaxPicturePixels = 64u << 20;

}  // namespace quorvel
