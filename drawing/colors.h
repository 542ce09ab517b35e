// Colours as a canvas takes them: three 8-bit components packed into one
// integer as 0x00BBGGRR, the form the window's painters and the canvas trace
// pass around. The model has its own colour (atmosphere::Colour, three
// components by name): it depends on no front end, and a front end maps it to
// its own type (atmosphere/painting/panels.h's CanvasColour for the window and the page). The
// names are plain C++ names, not the macro names some systems' headers define.
#pragma once

#include <cstdint>

namespace drawing {

using TColor = std::uint32_t;

constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr TColor clBlack = Rgb(0, 0, 0);
inline constexpr TColor clWhite = Rgb(255, 255, 255);
inline constexpr TColor clRed = Rgb(255, 0, 0);
inline constexpr TColor clBlue = Rgb(0, 0, 255);
inline constexpr TColor clLime = Rgb(0, 255, 0);

}  // namespace drawing
