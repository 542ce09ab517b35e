// Operands that break integer implementations of floating point: every
// range of the format (subnormals, the smallest normals, around one, the
// overflow threshold, infinities, NaNs, both zeros) and significands with few
// bits set or all bits set, whose sums, products and quotients land on
// halfway cases and carry out of the significand.
#pragma once

#include "numeric/extended.h"

#include <cstdint>
#include <vector>

namespace numeric_test {

using numeric::ExtendedBits;
using numeric::kExtendedBias;
using numeric::kExtendedMaxBiased;

// xorshift64*: the same sequence on every processor.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Du;
    }
    unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }

private:
    std::uint64_t state_;
};

inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// A significand with its integer bit set.
inline std::uint64_t Significand(Random& r)
{
    switch (r.Below(6)) {
    case 0:  // the top few bits only: exact results and ties
        return kTop | ((r.Next() & ~kTop) >> (r.Below(63) + 1) << (r.Below(62) + 1));
    case 1:  // all ones, or nearly
        return ~std::uint64_t{0} << r.Below(4);
    case 2:  // one plus a few ulps
        return kTop | r.Below(4);
    case 3:  // a few random bits set at the bottom of a sparse top
        return kTop | (std::uint64_t{1} << r.Below(63)) | (std::uint64_t{1} << r.Below(63));
    default: return kTop | r.Next();
    }
}

// A biased exponent: mostly near one, but every range of the format.
inline unsigned Exponent(Random& r)
{
    switch (r.Below(8)) {
    case 0: return 1 + r.Below(80);       // the smallest normals
    case 1: return 0x7FFE - r.Below(80);  // near overflow
    case 2: return 1 + r.Below(0x7FFE);   // anywhere
    case 3:                               // where doubles become subnormal or overflow
        return r.Below(2) ? kExtendedBias - 1022 - r.Below(70) : kExtendedBias + 1020 + r.Below(8);
    default: return kExtendedBias - 40 + r.Below(80);
    }
}

inline ExtendedBits Operand(Random& r)
{
    const bool negative = (r.Next() & 1) != 0;
    switch (r.Below(40)) {
    case 0: return {negative, 0, 0};
    case 1: return {negative, kExtendedMaxBiased, kTop};
    case 2:  // a quiet NaN with a payload
        return {negative, kExtendedMaxBiased, kTop | (std::uint64_t{1} << 62) | (r.Next() >> (r.Below(3) * 30 + 2))};
    case 3:  // a signalling NaN
        return {negative, kExtendedMaxBiased, kTop | (r.Next() >> 2) | 1};
    case 4:
    case 5:
    case 6:  // subnormals
        return {negative, 0, Significand(r) >> (r.Below(63) + 1)};
    default: return {negative, Exponent(r), Significand(r)};
    }
}

// A second operand: often close to the first in exponent, so that sums and
// differences cancel and carry.
inline ExtendedBits Partner(Random& r, const ExtendedBits& first)
{
    ExtendedBits b = Operand(r);
    if (r.Below(2) == 0 && first.biasedExponent > 70 && first.biasedExponent < kExtendedMaxBiased - 70 &&
        b.biasedExponent != 0 && b.biasedExponent != kExtendedMaxBiased) {
        b.biasedExponent = first.biasedExponent - 66 + r.Below(133);
        if (r.Below(4) == 0)
            b.significand = first.significand ^ (std::uint64_t{1} << r.Below(64)) ^ r.Below(2);
        b.significand |= kTop;
    }
    return b;
}

}  // namespace numeric_test
