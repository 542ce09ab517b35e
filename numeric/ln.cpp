// ln, correctly rounded: a fast path in 128-bit integer arithmetic, MPFR
// where it cannot decide.
#include "numeric/exp_ln.h"
#include "numeric/fixed_point.h"
#include "numeric/mpfr_glue.h"

#include <bit>

namespace numeric {
namespace detail {
namespace {

// 2^64/k rounded to nearest: the series' coefficients 1/4 to 1/7.
constexpr std::int64_t Reciprocal64(std::int64_t k)
{
    return static_cast<std::int64_t>(((u128{1} << 65) / static_cast<u128>(k) + 1) >> 1);
}
constexpr std::int64_t kK4 = Reciprocal64(4);
constexpr std::int64_t kK5 = Reciprocal64(5);
constexpr std::int64_t kK6 = Reciprocal64(6);
constexpr std::int64_t kK7 = Reciprocal64(7);
constexpr i128 kThird127 = static_cast<i128>((~u128{0} / 3 + 1) >> 1);  // 1/3 times 2^127, rounded

constexpr unsigned kBias = kExtendedBias;
// sqrt2 times 2^63, rounded up: significands from it on are halved.
constexpr std::uint64_t kSqrt2 = 0xB504F333F9DE6485u;

u128 Magnitude(i128 v) { return v < 0 ? u128{0} - static_cast<u128>(v) : static_cast<u128>(v); }

// A nonzero fixed-point value v 2^-scale as an approximation.
Approximation FromFixed(i128 v, int scale)
{
    const u128 magnitude = Magnitude(v);
    const int shift = soft::Clz128(magnitude);
    return Approximation{v < 0, 127 - shift - scale, magnitude << shift};
}

}  // namespace

// ln(x) for x = m 2^(k - 63) > 0, x != 1:
//   y = x 2^-k in [1/sqrt2, sqrt2), c1 = C1/2^16 with C1 = round(2^24/i1),
//   i1 = round(256 y): y c1 = 1 + t1, |t1| < 2^-8.49;
//   c2 = C2/2^24 with C2 = round(2^38/(2^14 + i2)), i2 = round(2^14 t1):
//   (1 + t1) c2 = 1 + t, |t| < 2^-14.99, exactly, in 107 bits;
//   ln x = k ln2 - ln c1 - ln c2 + t S(t),
//   S(t) = 1 - t/2 + t^2 (1/3 - t (1/4 - t/5 + t^2/6 - t^3/7)).
// The sum is at least 2^-15.1 in magnitude unless c1 = c2 = 1 and k = 0 (an
// x within about 2^-15 of 1): then ln x = t S(t) with t exact, computed
// relative to t. Error of S, relative: the terms beyond t^6/7, |t|^7/8
// (2^-107.9); the inner polynomial in 64 bits (t to 2^-77, floors,
// coefficients), within 2^-77.5 of 1/3 - t (...), times t^2 (2^-107.5);
// the MulHigh, 2^-124. So:
//   near 1:         t S(t) within 2^-106 of itself;
//   k = 0:          within 2^-121 absolutely (the two tables 2^-128 each),
//                   relative to at least 2^-15.1: 2^-105.9;
//   k != 0:         the sum in 2^-113 steps and k ln2 (2^-114): 2^-111
//                   absolutely, relative to at least 0.346: 2^-109.5;
// all under kApproximationBound with room.
std::optional<Approximation> LnApproximation(ExtendedBits x)
{
    if (x.negative || x.biasedExponent == kExtendedMaxBiased || x.significand == 0 ||
        (x.biasedExponent != 0 && (x.significand >> 63) == 0) ||
        (x.biasedExponent == kBias && x.significand == std::uint64_t{1} << 63))
        return std::nullopt;
    std::uint64_t m = x.significand;
    int k = static_cast<int>(x.biasedExponent) - static_cast<int>(kBias);
    if (x.biasedExponent == 0) {  // a subnormal, as m 2^(k - 63) with m normalised
        const int shift = std::countl_zero(m);
        m <<= shift;
        k = 1 - static_cast<int>(kBias) - shift;
    }
    // y times 2^64.
    u128 y64 = u128{m} << 1;
    if (m >= kSqrt2) {
        y64 = m;
        ++k;
    }
    const int i1 = static_cast<int>((y64 + (u128{1} << 55)) >> 56);
    const LnStep& coarse = kLnCoarse[i1 - kLnCoarseFirst];
    const u128 p80 = y64 * coarse.reciprocal;  // (1 + t1) 2^80
    const i128 t80 = static_cast<i128>(p80) - (i128{1} << 80);
    const auto i2 = static_cast<int>((t80 + (i128{1} << 65)) >> 66);
    const LnStep& fine = kLnFine[i2 + kLnFineLimit];
    const i128 t104 = static_cast<i128>(p80 * fine.reciprocal) - (i128{1} << 104);  // t 2^104, exact

    // S(t): the inner polynomial in 64 bits, t 2^77 times z 2^64 shifted by
    // 77; then 1/3 - t z, t^2 and S in 128.
    const auto t77 = static_cast<std::int64_t>(t104 >> 27);
    std::int64_t z = -kK7;
    z = kK6 + static_cast<std::int64_t>((i128{t77} * z) >> 77);
    z = -kK5 + static_cast<std::int64_t>((i128{t77} * z) >> 77);
    z = kK4 + static_cast<std::int64_t>((i128{t77} * z) >> 77);
    const i128 w127 = kThird127 - ((i128{t77} * z) >> 14);
    const i128 t127 = t104 * (i128{1} << 23);
    const u128 square126 = MulHigh(Magnitude(t127), Magnitude(t127));
    const i128 s126 = (i128{1} << 126) - (t127 >> 2) + MulHigh(w127, square126) * 2;

    if (k == 0 && i1 == 256 && i2 == 0) {
        // x within about 2^-15 of 1: t = d 2^-64, d = y 2^64 - 2^64 exactly.
        const i128 d = static_cast<i128>(y64) - (i128{1} << 64);
        const auto magnitude = static_cast<std::uint64_t>(Magnitude(d));  // below 2^50
        const int lead = std::countl_zero(magnitude);
        const std::uint64_t dn = magnitude << lead;
        const auto s = static_cast<u128>(s126);
        const u128 product = u128{dn} * static_cast<std::uint64_t>(s >> 64) +
                             ((u128{dn} * static_cast<std::uint64_t>(s)) >> 64);  // d S 2^(lead + 126 - 64)
        const int shift = soft::Clz128(product);
        return Approximation{d < 0, 1 - lead - shift, product << shift};
    }
    const i128 product125 = MulHigh(t127, static_cast<u128>(s126));  // t S 2^125
    const i128 sum127 = coarse.minusLn + fine.minusLn + product125 * 4;
    if (k == 0)
        return FromFixed(sum127, 127);
    // k ln2 times 2^113: k times the constant's high and low 64 bits.
    const i128 multipleOfLn2 = i128{k} * static_cast<std::int64_t>(kLn2 >> 64) * (i128{1} << 50) +
                               ((i128{k} * static_cast<i128>(static_cast<std::uint64_t>(kLn2))) >> 14);
    return FromFixed(multipleOfLn2 + (sum127 >> 14), 113);
}

namespace {

// ln on the fields: the special arguments, the fast path, MPFR.
[[gnu::always_inline]] inline ExtendedBits LnBits(ExtendedBits x, unsigned& faults)
{
    if (x.biasedExponent == kExtendedMaxBiased && (x.significand << 1) != 0)
        return QuietNaN(x, faults);
    if (x.biasedExponent == 0 && x.significand == 0) {
        faults |= kFaultZeroDivide;
        return BitsOf(SoftExtended::Infinity(true));
    }
    if (x.negative || (x.biasedExponent != 0 && (x.significand >> 63) == 0)) {
        faults |= kFaultInvalid;  // negative, or an encoding no arithmetic produces
        return BitsOf(SoftExtended::DefaultNaN());
    }
    if (x.biasedExponent == kExtendedMaxBiased)  // +inf
        return x;
    if (x.biasedExponent == kBias && x.significand == std::uint64_t{1} << 63)  // exactly 0
        return ExtendedBits{};
    if (const std::optional<Approximation> a = LnApproximation(x))
        if (const std::optional<ExtendedBits> r = RoundIfDecided(*a, faults))
            return *r;
    return DecidedByMpfr(mpfr_log, x);
}

}  // namespace

}  // namespace detail

SoftExtended Ln(SoftExtended x) { return detail::Evaluate<detail::LnBits>(ElementaryFunction::Ln, x); }
#if SKYCALC_NATIVE_EXTENDED
long double Ln(long double x) { return detail::Evaluate<detail::LnBits>(ElementaryFunction::Ln, x); }
#endif

}  // namespace numeric
