#include "resources/resources.h"

#include <cstddef>
#include <string>

namespace quorvel {

// The arrays are generated from the files beside this one; see CMakeLists.txt.
namespace embedded {
extern const unsigned char kPuzzleJpeg[];
extern const std::size_t kPuzzleJpegSize;
extern const unsigned char kIconPng[];
extern const std::size_t kIconPngSize;
extern const unsigned char kIntroductionText[];
extern const std::size_t kIntroductionTextSize;
}  // namespace embedded

namespace {

std::string_view Bytes(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

std::string_view PictureJpeg() { return Bytes(embedded::kPuzzleJpeg, embedded::kPuzzleJpegSize); }

std::string_view IconPng() { return Bytes(embedded::kIconPng, embedded::kIconPngSize); }

std::string_view IntroductionText() {
  std::string_view text = Bytes(embedded::kIntroductionText, embedded::kIntroductionTextSize);
  // The file ends its last line like any text file; the window wants none.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::string_view CreditLine() {
  return "Quorvel \u00b7 by the Quorvel developers \u00b7 About Quorvel";
}

std::string AboutPagePath(const std::string& programFolder) { return programFolder + "about.html"; }

}  // namespace quorvel
