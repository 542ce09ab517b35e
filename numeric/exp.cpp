// exp, correctly rounded: a fast path in 128-bit integer arithmetic, MPFR
// where it cannot decide.
#include "numeric/exp_ln.h"
#include "numeric/fixed_point.h"
#include "numeric/mpfr_glue.h"

namespace numeric {
namespace detail {
namespace {

// 2^64/k rounded to nearest: the Taylor coefficients 1/3! to 1/6!.
constexpr std::uint64_t Reciprocal64(std::uint64_t k)
{
    return static_cast<std::uint64_t>(((u128{1} << 65) / k + 1) >> 1);
}
constexpr std::uint64_t kC3 = Reciprocal64(6);
constexpr std::uint64_t kC4 = Reciprocal64(24);
constexpr std::uint64_t kC5 = Reciprocal64(120);
constexpr std::uint64_t kC6 = Reciprocal64(720);

constexpr unsigned kBias = kExtendedBias;
// Below 2^-66 in magnitude, exp(x) lies closer to 1 than the halfway points
// 1 - 2^-65 and 1 + 2^-64 do: it rounds to 1.
constexpr unsigned kTinyBiased = kBias - 66;
// From 12000 in magnitude on (2^13 times 12000/8192), exp(x) overflows or
// is below half the smallest subnormal.
constexpr unsigned kLargeBiased = kBias + 13;
constexpr std::uint64_t kLargeSignificand = std::uint64_t{12000} << 50;

// N ln2/4096 times 2^113: N times the constant's integer part and its next 64
// bits; exact but for the last one's floor and the constant's own 2^-177.
i128 ScaledMultipleOfLn2(std::int64_t n)
{
    return i128{n} * static_cast<i128>(kLn2Over4096High) + ((i128{n} * kLn2Over4096Low) >> 64);
}

// exp(x) for x = (-1)^negative m 2^q, 2^-66 <= |x| < 12000:
//   x = N ln2/4096 + r, 0 <= r < ln2/4096 < 2^-12.53, N = 4096 e + 64 j1 + j2,
//   exp(x) = 2^e 2^(j1/64) 2^(j2/4096) (1 + p(r)),
//   p(r) = r + r^2 (1/2 + r (1/6 + r/24 + r^2/120 + r^3/720)).
// Error, relative to the result:
//   x in fixed point with 2^-113 (bits below dropped) and the reduction
//   (the constant's last bits, a floor): r within 3 * 2^-113 of exact,   2^-111.4
//   the Taylor terms beyond r^6: r^7/7! e^r,                              2^-100.0
//   the inner polynomial in 64 bits (r to 2^-76, r^2 to 2^-83, floors,
//   the coefficients rounded): within 2^-75 of 1/2 + r (...), times r^2,  2^-100.0
//   the two tables (2^-128 each) and three MulHigh (2^-124.4 each),       2^-122
// in all below 2^-98.9: under kApproximationBound with room.
Approximation Approximate(ExtendedBits x)
{
    // x times 2^113 (|x| < 2^14): a left shift of m by q + 113 <= 63, or a
    // right shift by at most 16 that drops bits worth less than 2^-113.
    const int shift = static_cast<int>(x.biasedExponent) - static_cast<int>(kBias) - 63 + 113;
    const u128 magnitude = shift >= 0 ? u128{x.significand} << shift : u128{x.significand >> -shift};
    const i128 fixed = x.negative ? -static_cast<i128>(magnitude) : static_cast<i128>(magnitude);

    // N from the top bits (x 2^49 times 4096/ln2 2^50), then made exact: the
    // estimate is off by one at most.
    const auto top = static_cast<std::int64_t>(fixed >> 64);
    auto n = static_cast<std::int64_t>((i128{top} * kInverseLn2Over4096) >> 99);
    i128 r = fixed - ScaledMultipleOfLn2(n);
    if (r < 0) {
        --n;
        r = fixed - ScaledMultipleOfLn2(n);
    } else if (r >= static_cast<i128>(kLn2Over4096High)) {
        ++n;
        r = fixed - ScaledMultipleOfLn2(n);
    }
    const auto r113 = static_cast<u128>(r);  // r 2^113 < 2^100.5

    // a = 1/6 + r/24 + r^2 (1/120 + r/720) in 64 bits (r 2^76 times a
    // coefficient 2^64, shifted by 76), then 1/2 + r a in 128.
    const auto r76 = static_cast<std::uint64_t>(r113 >> 37);
    const auto Times = [r76](std::uint64_t c) { return static_cast<std::uint64_t>((u128{r76} * c) >> 76); };
    const std::uint64_t a =
        kC3 + Times(kC4) + static_cast<std::uint64_t>((u128{Times(r76 >> 12)} * (kC5 + Times(kC6))) >> 64);
    const u128 b128 = (u128{1} << 127) + ((u128{r76} * a) >> 12);  // 1/2 + r a, times 2^128
    const u128 r140 = r113 << 27;
    const u128 rb = MulHigh(r140, b128);                 // r b 2^140
    const u128 p140 = r140 + (MulHigh(r140, rb) >> 12);  // p(r) 2^140 < 2^127.5

    const auto j = static_cast<std::uint64_t>(n) & 4095;
    const u128 t126 = MulHigh(kExp2Coarse[j >> 6], kExp2Fine[j & 63]);  // 2^(j/4096) 2^126
    u128 y = t126 + (MulHigh(t126, p140) >> 12);                        // in [2^126, 2^127.0001)
    int exponent = static_cast<int>(n >> 12);
    if ((y >> 127) != 0)
        ++exponent;
    else
        y <<= 1;
    return Approximation{false, exponent, y};
}

}  // namespace

std::optional<Approximation> ExpApproximation(ExtendedBits x)
{
    if (x.biasedExponent < kTinyBiased || x.biasedExponent > kLargeBiased ||
        (x.biasedExponent == kLargeBiased && x.significand >= kLargeSignificand) || (x.significand >> 63) == 0)
        return std::nullopt;
    return Approximate(x);
}

namespace {

// exp on the fields: the special arguments, the fast path, MPFR.
[[gnu::always_inline]] inline ExtendedBits ExpBits(ExtendedBits x, unsigned& faults)
{
    const bool canonical = x.biasedExponent == 0 || (x.significand >> 63) != 0;
    if (x.biasedExponent == kExtendedMaxBiased && (x.significand << 1) != 0)
        return QuietNaN(x, faults);
    if (x.biasedExponent == kExtendedMaxBiased && canonical)  // an infinity: exp(-inf) = +0
        return x.negative ? ExtendedBits{} : x;
    if (canonical && x.biasedExponent < kTinyBiased)  // zero included: exactly 1
        return BitsOf(SoftExtended(1));
    if (canonical &&
        (x.biasedExponent > kLargeBiased || (x.biasedExponent == kLargeBiased && x.significand >= kLargeSignificand))) {
        if (x.negative)
            return ExtendedBits{};
        faults |= kFaultOverflow;
        return BitsOf(SoftExtended::Infinity(false));
    }
    if (canonical)
        if (const std::optional<ExtendedBits> r = RoundIfDecided(Approximate(x), faults))
            return *r;
    // Close to a rounding boundary, or an encoding no arithmetic produces
    // (unnormals, pseudo-infinities): MPFR, as the x87 unit reads them.
    const ExtendedBits r = DecidedByMpfr(mpfr_exp, x);
    if (r.biasedExponent == kExtendedMaxBiased)
        faults |= kFaultOverflow;
    return r;
}

}  // namespace

}  // namespace detail

SoftExtended Exp(SoftExtended x) { return detail::Evaluate<detail::ExpBits>(ElementaryFunction::Exp, x); }
#if SKYCALC_NATIVE_EXTENDED
long double Exp(long double x) { return detail::Evaluate<detail::ExpBits>(ElementaryFunction::Exp, x); }
#endif

}  // namespace numeric
