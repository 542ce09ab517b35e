// The 80-bit extended format's fields and its layout in memory: a 64-bit
// significand with an explicit integer bit, then a 16-bit word holding the
// sign (its top bit) and the biased exponent (the other 15), as the x87 unit
// stores it, padded to the size of the compiler's long double.
#pragma once

#include <cstdint>

namespace numeric {

inline constexpr int kExtendedBias = 16383;             // the exponent's bias
inline constexpr unsigned kExtendedMaxBiased = 0x7FFF;  // infinities and NaNs; also the exponent's mask
inline constexpr unsigned kExtendedSignBit = 0x8000;    // of the sign-and-exponent word

struct X87Layout {
    std::uint64_t significand;
    std::uint16_t signExponent;
    unsigned char padding[sizeof(long double) - 10];
};

}  // namespace numeric
