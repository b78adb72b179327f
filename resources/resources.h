// What the window shows besides its controls: the picture, the icon, the
// introduction and the credit line, all compiled into the program, and where
// the about page that the credit line opens lies beside it.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The window's picture: a 386 x 318 colour JPEG, as stored.
std::string_view PictureJpeg();

// The program's icon: 32 x 32 in 16 colours, as a PNG file's bytes.
std::string_view IconPng();

// The introduction: ten lines separated by '\n', without a final line end.
std::string_view IntroductionText();

// The credit line's text: the program, its authors and a pointer to the
// about page; UTF-8 (middle dots stand between the parts).
std::string_view CreditLine();

// The about page that the build puts beside the programs, in the build's
// bin/ folder and in an installed program's folder alike. `programFolder`
// ends in '/'.
std::string AboutPagePath(const std::string& programFolder);

}  // namespace quorvel
