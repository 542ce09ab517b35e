#include "numeric/correct_rounding.h"

namespace numeric::detail {

// A result below the smallest normal, 2^-16382: its last place is the
// subnormals' 2^-16445, so more than the low 64 bits of the significand lie
// below it.
std::optional<ExtendedBits> RoundSubnormalIfDecided(const Approximation& a)
{
    constexpr u128 kBound = u128{1} << (128 - kApproximationBound);
    const int dropped = 65 - (a.exponent + kExtendedBias);
    const u128 y = a.significand;
    if (dropped >= 128) {
        // Below the smallest subnormal: the halfway point is 2^-16446, which
        // the value reaches only when dropped is 128 (y >= 2^127 there) or
        // comes within the bound of it from below when dropped is 129.
        if (dropped == 128) {
            if (y - (u128{1} << 127) <= kBound)
                return std::nullopt;
            return ExtendedBits{a.negative, 0, 1};
        }
        if (dropped == 129 && y >= ~u128{0} - kBound)
            return std::nullopt;
        return ExtendedBits{a.negative, 0, 0};
    }
    const u128 half = u128{1} << (dropped - 1);
    const u128 rest = y & ((half << 1) - 1);
    if ((rest > half ? rest - half : half - rest) <= kBound)
        return std::nullopt;
    auto kept = static_cast<std::uint64_t>(y >> dropped);  // below 2^63
    if (rest > half)
        ++kept;
    // Rounded up to 2^63: the smallest normal.
    return ExtendedBits{a.negative, (kept >> 63) != 0 ? 1u : 0u, kept};
}

}  // namespace numeric::detail
