#include "mainwindow/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace quorvel {
namespace {

// Everything the decoder touches between setjmp and longjmp lives here, in
// the caller's frame, so none of it is a local of the function that calls
// setjmp (whose changed locals longjmp would leave indeterminate). All of it
// is plain C data: longjmp skips destructors, so nothing may have one.
struct TDecodeState {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  unsigned char* pixels;  // malloc'ed; owned by the caller once set
  int width;
  int height;
};

TDecodeState* StateOf(j_common_ptr cinfo) { return static_cast<TDecodeState*>(cinfo->client_data); }

// libjpeg's default would print the message and call exit().
[[noreturn]] void FailDecode(j_common_ptr cinfo) {
  TDecodeState* state = StateOf(cinfo);
  cinfo->err->format_message(cinfo, state->message);
  std::longjmp(state->jump, 1);
}

// Level -1 is a warning about damaged data, after which libjpeg would carry
// on and hand out grey where the data was lost; a damaged picture is not
// shown, so it fails like an error. Levels 0 and up are trace messages.
void NoteMessage(j_common_ptr cinfo, int level) {
  if (level < 0) FailDecode(cinfo);
}

void Refuse(TDecodeState* state, const char* reason) {
  std::snprintf(state->message, sizeof state->message, "%s", reason);
}

// The libjpeg calls, kept in a function with no C++ objects of its own so
// that longjmp back into it skips nothing. Returns whether the picture was
// decoded into state->pixels.
bool RunDecoder(TDecodeState* state, const unsigned char* data, unsigned long size) {
  jpeg_decompress_struct* cinfo = &state->cinfo;
  cinfo->client_data = state;  // kept by jpeg_create_decompress
  cinfo->err = jpeg_std_error(&state->errors);
  state->errors.error_exit = FailDecode;
  state->errors.emit_message = NoteMessage;
  if (setjmp(state->jump) != 0) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, size);
  jpeg_read_header(cinfo, TRUE);

  if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
    Refuse(state, "CMYK JPEG pictures are not supported");
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  if (static_cast<std::uint64_t>(cinfo->image_width) * cinfo->image_height > kMaxPicturePixels) {
    Refuse(state, "JPEG picture is too large");
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  cinfo->out_color_space = JCS_RGB;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 3) {
    Refuse(state, "JPEG picture did not decode to RGB");
    jpeg_destroy_decompress(cinfo);
    return false;
  }

  const std::size_t stride = std::size_t{cinfo->output_width} * 3;
  state->pixels = static_cast<unsigned char*>(std::malloc(stride * cinfo->output_height));
  if (state->pixels == nullptr) {
    Refuse(state, "Not enough memory for the JPEG picture");
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = state->pixels + stride * cinfo->output_scanline;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  state->width = static_cast<int>(cinfo->output_width);
  state->height = static_cast<int>(cinfo->output_height);
  jpeg_destroy_decompress(cinfo);
  return true;
}

}  // namespace

TPictureDecode DecodeJpeg(std::string_view jpeg) {
  // Value-initialised: zeroed, as libjpeg expects of a struct it has not seen.
  TDecodeState state{};
  const bool decoded = RunDecoder(&state, reinterpret_cast<const unsigned char*>(jpeg.data()),
                                  static_cast<unsigned long>(jpeg.size()));
  const std::unique_ptr<unsigned char, decltype(&std::free)> pixels(state.pixels, &std::free);

  TPictureDecode result;
  if (!decoded) {
    result.error = state.message[0] != '\0' ? state.message : "JPEG picture could not be decoded";
    return result;
  }
  const std::size_t bytes =
      std::size_t{static_cast<unsigned>(state.width)} * 3 * static_cast<unsigned>(state.height);
  result.picture.width = state.width;
  result.picture.height = state.height;
  result.picture.pixels.assign(pixels.get(), pixels.get() + bytes);
  return result;
}

}  // namespace quorvel
