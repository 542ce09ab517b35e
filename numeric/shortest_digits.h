// A double's shortest decimal digits with 64- and 128-bit integers only, by
// the method Ulf Adams published as Ryu (PLDI 2018): the value and the two
// ends of the interval of the reals that round to it are scaled by one power
// of ten, each product exact to the integer below it; digits are then dropped
// from the three together while the interval still holds two different
// numbers of fewer digits, and the value's own digits are rounded at the last
// one dropped. No table lookup beyond one power of five, no division by
// anything but constants, so it is fast where the standard library has no
// floating-point std::to_chars (WebAssembly), with the same digits as it.
#pragma once

#include <cstdint>

namespace numeric {

// The shortest digits of a finite positive double that read back as it (the
// nearest where several do): `digits` × 10^`exponent`, `digits` without
// trailing zeros (at most 17 digits).
struct ShortestDecimal64 {
    std::uint64_t digits = 0;
    int exponent = 0;
};
ShortestDecimal64 ShortestDecimalOf(double magnitude);

}  // namespace numeric
