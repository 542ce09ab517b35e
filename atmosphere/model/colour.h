// A colour of the column view, as the model computes it: red, green and blue
// from 0 to 255. Whatever shows it maps it to its own colour type.
#pragma once

#include <cstdint>

namespace atmosphere {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kBlue{0, 0, 255};

}  // namespace atmosphere
