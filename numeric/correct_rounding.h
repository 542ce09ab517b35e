// Rounding an approximation of exp or ln to the extended format when its
// error bound allows, and only then.
#pragma once

#include "numeric/exp_ln_tables.h"
#include "numeric/extended.h"

#include <cstdint>
#include <optional>

namespace numeric::detail {

// (-1)^negative * significand * 2^(exponent - 127), the significand's top bit
// set, within 2^-kApproximationBound of the exact value (relatively).
struct Approximation {
    bool negative = false;
    int exponent = 0;
    u128 significand = 0;
};

// The bound the rounding test allows. Exp's and Ln's own analyses give
// errors below 2^-98; the test allows 2^-92, so that its verdict does not
// hang on the last units of those analyses and an exact value that lies
// within 2^-94 of a rounding boundary is always left to MPFR (the hard cases
// of the tests rely on that).
inline constexpr int kApproximationBound = 92;

// The correctly rounded extended value of every number within the bound of
// `a` (round to nearest, halves to even, gradual underflow; an overflow adds
// kFaultOverflow to `faults` and gives infinity), or nothing when a rounding
// boundary lies within the bound: a halfway point between two extended
// values, or the halfway point below the smallest subnormal.
std::optional<ExtendedBits> RoundSubnormalIfDecided(const Approximation& a);  // below 2^-16382

inline std::optional<ExtendedBits> RoundIfDecided(const Approximation& a, unsigned& faults)
{
    // The bound in units of the significand's last place: the significand is
    // at least 2^127, so 2^(128 - bound) units are at least 2^-bound of it.
    constexpr std::uint64_t kBound = std::uint64_t{1} << (128 - kApproximationBound);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const int biased = a.exponent + kExtendedBias;
    if (biased < 1) [[unlikely]]
        return RoundSubnormalIfDecided(a);
    // A normal result: the low 64 bits of the significand lie below its last
    // place.
    const auto rest = static_cast<std::uint64_t>(a.significand);
    if ((rest > kHalf ? rest - kHalf : kHalf - rest) <= kBound)
        return std::nullopt;
    auto kept = static_cast<std::uint64_t>(a.significand >> 64);
    int resultBiased = biased;
    if (rest > kHalf && ++kept == 0) {  // carried out of the significand: the next binade
        kept = kHalf;
        ++resultBiased;
    }
    if (resultBiased >= static_cast<int>(kExtendedMaxBiased)) [[unlikely]] {
        faults |= kFaultOverflow;
        return BitsOf(SoftExtended::Infinity(a.negative));
    }
    return ExtendedBits{a.negative, static_cast<unsigned>(resultBiased), kept};
}

}  // namespace numeric::detail
