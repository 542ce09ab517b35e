// The x87 unit's precision control. The native extended type needs the unit
// to round every result to its full 64-bit significand. Linux starts every
// program that way, but a platform may start it lower (Windows starts it at
// 53 bits; GCC's -mpc64 does the same on Linux), and then every long double
// operation would be rounded like a double.
#pragma once

namespace numeric {

// On the native path, sets the x87 precision control to 64 bits when it is
// lower and leaves the rest of the control word (rounding, exception masks)
// as it is; on the software path it does nothing. Every program that links
// the numeric library runs it once before main (x87_precision.cpp).
void EnsureExtendedPrecision();

}  // namespace numeric
