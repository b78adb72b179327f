// What the window shows besides its controls: the picture, the icon, the
// introduction and the credit line with its address. All of it is compiled
// into the program.
#pragma once

#include <string_view>

namespace quorvel {

// The window's picture: a 386 x 318 colour JPEG, as stored.
std::string_view PictureJpeg();

// The program's icon: 32 x 32 in 16 colours, as a PNG file's bytes.
std::string_view IconPng();

// The introduction: ten lines separated by '\n', without a final line end.
std::string_view IntroductionText();

// The credit line's text, which names the project and its address; UTF-8
// (a middle dot stands between the two).
std::string_view CreditLine();

// The address the credit line opens (the build setting QUORVEL_HOME_URL).
std::string_view HomeUrl();

}  // namespace quorvel
