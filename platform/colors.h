// Colours: three 8-bit components packed into one integer as 0x00BBGGRR.
#pragma once

#include <cstdint>

namespace platform {

using TColor = std::uint32_t;

// Packs and unpacks colours and names five of them. Each component is masked to its low 8 bits, so
// 256 becomes 0 rather than spilling into its neighbour; RGB(255, 0, 0) gives 0x0000FF and RGB(0,
// 0, 255) gives 0xFF0000.
constexpr TColor RGB(int r, int g, int b)
{
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clWhite = RGB(255, 255, 255);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clLime = RGB(0, 255, 0);

}  // namespace platform
