// The 80-bit extended format computed with integers: a sign, a 15-bit
// exponent and a 64-bit significand with an explicit integer bit, gradual
// underflow, rounding to nearest with halves to even. Every operation gives
// the bits the x87 unit gives at its default 64-bit precision, NaN results
// and signed zeros included, so the model's figures do not depend on the
// processor that computes them.
//
// Invalid operations, division by zero and overflow are recorded in sticky
// per-thread fault flags (SoftFaults); underflow and inexact results pass
// silently. A fault inside a constant expression stops the compilation.
#pragma once

#include "numeric/bit_cast.h"
#include "numeric/extended_layout.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace numeric {

// The model's faults as bits, whichever kind of the extended type records
// them: the software type's own flags hold them so, and the x87 unit's
// status word is read back as them (faults.h).
enum : unsigned {
    kFaultInvalid = 1u,
    kFaultZeroDivide = 2u,
    kFaultOverflow = 4u,
};

inline thread_local unsigned tSoftFaults = 0;

inline unsigned SoftFaults() noexcept { return tSoftFaults; }
inline void SetSoftFaults(unsigned faults) noexcept { tSoftFaults = faults; }

namespace soft {

using u128 = unsigned __int128;

// Whether the operations run inlined into their callers, as each caller's
// compilation sees fit (every native build), or are called, each compiled
// once, whole, for speed, in soft_extended.cpp: where the program is compiled
// for size but for its arithmetic (the browser's module, whose build defines
// SKYCALC_SOFT_EXTENDED_OUT_OF_LINE). Constant expressions always evaluate
// them here; it is the same code. The operators' calls are inlined
// everywhere: a build for size would call each of them.
#ifdef SKYCALC_SOFT_EXTENDED_OUT_OF_LINE
constexpr bool kOutOfLine = true;
#else
constexpr bool kOutOfLine = false;
#endif
[[gnu::always_inline]] constexpr bool Inlined() { return std::is_constant_evaluated() || !kOutOfLine; }

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
// The unit of the last significand place of the subnormals and of the
// smallest normal binade: 2^(1 - kExtendedBias - 63).
constexpr int kMinUnitExponent = 1 - kExtendedBias - 63;

inline void Record(unsigned faults) noexcept { tSoftFaults |= faults; }

constexpr void Raise(unsigned faults)
{
    if (faults == 0)
        return;
    if (std::is_constant_evaluated())
        throw "floating-point fault in a constant expression";
    Record(faults);
}

constexpr int Clz128(u128 v)
{
    const auto hi = static_cast<std::uint64_t>(v >> 64);
    return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

// A 128-bit value as its two 64-bit halves, for the operations' usual paths:
// in WebAssembly, which has 64-bit integers only, every product and every
// variable shift of an unsigned __int128 is a library call, and these paths
// need only a few steps of them.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

constexpr u128 ToU128(Wide w) { return (u128{w.high} << 64) | w.low; }
constexpr int LeadingZeros(Wide w) { return w.high != 0 ? std::countl_zero(w.high) : 64 + std::countl_zero(w.low); }
constexpr Wide Sum(Wide a, Wide b)
{
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1 : 0), low};
}
constexpr Wide Difference(Wide a, Wide b) { return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low}; }
// w 2^n, 0 <= n < 128, the bits above 128 dropped.
constexpr Wide ShiftedLeft(Wide w, int n)
{
    if (n == 0)
        return w;
    if (n >= 64)
        return {w.low << (n - 64), 0};
    return {(w.high << n) | (w.low >> (64 - n)), w.low << n};
}
// w 2^-n, 0 <= n < 128, any nonzero bit shifted out kept as the lowest bit.
constexpr Wide ShiftedRightSticky(Wide w, int n)
{
    if (n == 0)
        return w;
    Wide r;
    bool lost = false;
    if (n < 64) {
        lost = (w.low << (64 - n)) != 0;
        r = {w.high >> n, (w.low >> n) | (w.high << (64 - n))};
    } else {
        lost = w.low != 0 || (n > 64 && (w.high << (128 - n)) != 0);
        r = {0, w.high >> (n - 64)};
    }
    r.low |= lost ? 1 : 0;
    return r;
}
// The whole product of two 64-bit integers from their 32-bit halves.
constexpr Wide ProductByHalves(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t kHalf = 0xFFFFFFFFu;
    const std::uint64_t lowLow = (a & kHalf) * (b & kHalf);
    const std::uint64_t lowHigh = (a & kHalf) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & kHalf);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kHalf) + (highLow & kHalf);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kHalf)};
}
// The same by the processor's own 64-bit product where it has one.
constexpr Wide Product(std::uint64_t a, std::uint64_t b)
{
#ifdef __wasm__
    return ProductByHalves(a, b);
#else
    const u128 p = u128{a} * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#endif
}

// (high 2^64 + low) / d for a divisor d with its top bit set and high < d, so
// that the quotient has 64 bits: long division by 32-bit digits, each
// quotient digit estimated from the divisor's top half and corrected (at most
// twice). Only 64-bit operations: a 128-bit division is a library call on
// every processor (and the slowest of them in WebAssembly).
constexpr std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t d, std::uint64_t& remainder)
{
    constexpr std::uint64_t kHalf = 0xFFFFFFFFu;
    const std::uint64_t dHigh = d >> 32;
    const std::uint64_t dLow = d & kHalf;
    // One quotient digit of (u 2^32 + next) / d, u < d: the digit and the
    // remainder, which is below d.
    const auto digit = [&](std::uint64_t u, std::uint64_t next, std::uint64_t& rest) {
        std::uint64_t q = u / dHigh;
        std::uint64_t r = u - q * dHigh;
        while ((q >> 32) != 0 || q * dLow > ((r << 32) | next)) {
            --q;
            r += dHigh;
            if ((r >> 32) != 0)
                break;
        }
        // The true value is below d: computed modulo 2^64, it is exact.
        rest = ((u << 32) | next) - q * d;
        return q;
    };
    std::uint64_t middle = 0;
    const std::uint64_t q1 = digit(high, low >> 32, middle);
    const std::uint64_t q0 = digit(middle, low & kHalf, remainder);
    return (q1 << 32) | q0;
}

// The integer square root of n, 2^126 <= n < 2^128 (64 bits), and n - root^2.
constexpr std::uint64_t SquareRoot(u128 n, u128& remainder)
{
    std::uint64_t root = 0;
    if (std::is_constant_evaluated()) {
        // By bits, two at a time from the top.
        u128 rest = 0;
        for (int k = 126; k >= 0; k -= 2) {
            rest = (rest << 2) | ((n >> k) & 3);
            const u128 trial = (u128{root} << 2) | 1;
            root <<= 1;
            if (rest >= trial) {
                rest -= trial;
                root |= 1;
            }
        }
        remainder = rest;
        return root;
    }
    // The double square root of n's top 64 bits, times 2^32, is within 3100
    // of the root (three roundings of 2^-53 each at most, and the bits of n
    // below them); 2^13 more, rounded to the double's 2^11 steps, lies above
    // the root by less than 2^14. From there one step of Newton's iteration in
    // integers comes down to the root or one above it. The double operations
    // are correctly rounded on every processor and cannot fault here; they
    // only choose where the exact integer steps start.
    const auto top = static_cast<std::uint64_t>(n >> 64);
    const double estimate = __builtin_sqrt(static_cast<double>(top)) * 4294967296.0 + 8192.0;
    root = estimate >= 18446744073709551616.0 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
    // Unless it was held to 2^64 - 1 and n's top 64 bits are as large (then
    // 2^64 - 1 is the root), n / root has 64 bits.
    if (top < root) {
        std::uint64_t unused = 0;
        const std::uint64_t quotient = DivideWide(top, static_cast<std::uint64_t>(n), root, unused);
        root = static_cast<std::uint64_t>((u128{root} + quotient) >> 1);
    }
    if (ToU128(Product(root, root)) > n)
        --root;
    remainder = n - ToU128(Product(root, root));
    return root;
}

}  // namespace soft

class SoftExtended {
public:
    constexpr SoftExtended() = default;

    // Integers of up to 64 bits are exact.
    template <class T>
    requires std::is_integral_v<T>
    constexpr SoftExtended(T value)
    {
        if constexpr (std::is_signed_v<T>) {
            const auto v = static_cast<long long>(value);
            const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            *this = FromUnsigned(v < 0, magnitude);
        } else {
            *this = FromUnsigned(false, static_cast<std::uint64_t>(value));
        }
    }

    // Exact; a signalling NaN is made quiet, which is an invalid operation.
    [[gnu::always_inline]] constexpr SoftExtended(double value)
    {
        *this = soft::Inlined() || __builtin_constant_p(value) ? FromDouble(value) : FromDoubleOutOfLine(value);
    }
    [[gnu::always_inline]] constexpr SoftExtended(float value) : SoftExtended(static_cast<double>(value)) {}

    // The compiler's long double: the same bits where it is the x87 format,
    // correctly rounded where it is IEEE binary128, exact where it is double.
    [[gnu::always_inline]] constexpr SoftExtended(long double value)
    {
        *this = soft::Inlined() || __builtin_constant_p(value) ? FromLongDouble(value) : FromLongDoubleOutOfLine(value);
    }

    static constexpr SoftExtended FromBits(bool negative, unsigned biasedExponent, std::uint64_t significand)
    {
        SoftExtended r;
        r.significand_ = significand;
        r.signExponent_ =
            static_cast<std::uint16_t>((negative ? kExtendedSignBit : 0u) | (biasedExponent & kExtendedMaxBiased));
        return r;
    }

    // IEEE binary128 bits, correctly rounded to the extended format.
    static constexpr SoftExtended FromBinary128(std::uint64_t high, std::uint64_t low);

    constexpr bool Negative() const { return (signExponent_ & kExtendedSignBit) != 0; }
    constexpr unsigned BiasedExponent() const { return signExponent_ & kExtendedMaxBiased; }
    constexpr std::uint64_t Significand() const { return significand_; }

    constexpr bool IsNaN() const { return BiasedExponent() == kExtendedMaxBiased && (significand_ << 1) != 0; }
    constexpr bool IsInf() const { return BiasedExponent() == kExtendedMaxBiased && significand_ == soft::kIntegerBit; }
    constexpr bool IsZero() const { return significand_ == 0 && BiasedExponent() == 0; }

    // The nearest double (halves to even); beyond its range an infinity and
    // the overflow fault.
    [[gnu::always_inline]] explicit constexpr operator double() const
    {
        return soft::Inlined() ? ToDouble() : ToDoubleOutOfLine(significand_, signExponent_);
    }
    [[gnu::always_inline]] explicit constexpr operator float() const
    {
        return static_cast<float>(static_cast<double>(*this));
    }
    // The compiler's long double: exact unless it is a plain double.
    explicit constexpr operator long double() const;
    // Truncation towards zero; out of range or NaN: the smallest integer of
    // the type and the invalid fault, as the x87 integer store gives.
    explicit constexpr operator long long() const { return ToInteger(63); }
    explicit constexpr operator long() const { return static_cast<long>(ToInteger(63)); }
    explicit constexpr operator int() const { return static_cast<int>(ToInteger(31)); }

    constexpr SoftExtended operator-() const
    {
        SoftExtended r = *this;
        r.signExponent_ ^= kExtendedSignBit;
        return r;
    }
    constexpr SoftExtended operator+() const { return *this; }

    [[gnu::always_inline]] friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b)
    {
        return soft::Inlined() ? Add(a, b, false)
                               : AddOutOfLine(a.significand_, a.signExponent_, b.significand_, b.signExponent_, false);
    }
    [[gnu::always_inline]] friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b)
    {
        return soft::Inlined() ? Add(a, b, true)
                               : AddOutOfLine(a.significand_, a.signExponent_, b.significand_, b.signExponent_, true);
    }
    [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b)
    {
        return soft::Inlined() ? Multiply(a, b)
                               : MultiplyOutOfLine(a.significand_, a.signExponent_, b.significand_, b.signExponent_);
    }
    [[gnu::always_inline]] friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b)
    {
        return soft::Inlined() ? Divide(a, b)
                               : DivideOutOfLine(a.significand_, a.signExponent_, b.significand_, b.signExponent_);
    }
    constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // == and != are quiet (only a signalling NaN is invalid); the ordered
    // comparisons with a NaN are invalid operations, as on the x87 unit.
    [[gnu::always_inline]] friend constexpr bool operator==(SoftExtended a, SoftExtended b)
    {
        return Ordered(a, b, false) == kEqual;
    }
    [[gnu::always_inline]] friend constexpr bool operator<(SoftExtended a, SoftExtended b)
    {
        return Ordered(a, b, true) == kLess;
    }
    [[gnu::always_inline]] friend constexpr bool operator>(SoftExtended a, SoftExtended b)
    {
        return Ordered(a, b, true) == kGreater;
    }
    [[gnu::always_inline]] friend constexpr bool operator<=(SoftExtended a, SoftExtended b)
    {
        const int c = Ordered(a, b, true);
        return c == kLess || c == kEqual;
    }
    [[gnu::always_inline]] friend constexpr bool operator>=(SoftExtended a, SoftExtended b)
    {
        const int c = Ordered(a, b, true);
        return c == kGreater || c == kEqual;
    }

    // Correctly rounded; the square root of a negative number is invalid.
    friend constexpr SoftExtended Sqrt(SoftExtended x);
    // The nearest integer, halves to even, the sign of zero kept.
    friend constexpr SoftExtended NearbyInt(SoftExtended x);

    // The NaN an invalid operation gives: negative, quiet, no payload.
    static constexpr SoftExtended DefaultNaN() { return FromBits(true, kExtendedMaxBiased, 0xC000000000000000u); }
    static constexpr SoftExtended Infinity(bool negative)
    {
        return FromBits(negative, kExtendedMaxBiased, soft::kIntegerBit);
    }
    static constexpr SoftExtended Zero(bool negative) { return FromBits(negative, 0, 0); }

    // Rounds (-1)^negative * s * 2^e to the format, s nonzero, `sticky` set
    // when nonzero bits lie below s. Exposed for the conversions.
    static constexpr SoftExtended Round(bool negative, int e, soft::u128 s, bool sticky);
    // The same for s whose top bit is set, in halves: normal results and
    // overflows here, subnormal ones by Round.
    static constexpr SoftExtended RoundNormalised(bool negative, int e, soft::Wide s, bool sticky);
    // Round where it is rare: called where the operations are.
    static constexpr SoftExtended RoundCalled(bool negative, int e, soft::u128 s, bool sticky)
    {
        return soft::Inlined() ? Round(negative, e, s, sticky) : RoundOutOfLine(negative, e, s, sticky);
    }

private:
    enum { kLess, kEqual, kGreater, kUnordered };

    // A finite nonzero value as s * 2^unit with the integer bit of s set
    // (subnormals normalised).
    struct Unpacked {
        std::uint64_t s;
        int unit;
    };
    constexpr Unpacked Normalised() const
    {
        if (BiasedExponent() == 0) {
            const int shift = std::countl_zero(significand_);
            return {significand_ << shift, soft::kMinUnitExponent - shift};
        }
        return {significand_, static_cast<int>(BiasedExponent()) - kExtendedBias - 63};
    }
    // A finite normal value: nonzero, its integer bit set, no special case
    // to look for (nearly every operand the model computes with).
    constexpr bool IsOrdinary() const
    {
        return BiasedExponent() - 1u < kExtendedMaxBiased - 1u && (significand_ & soft::kIntegerBit) != 0;
    }
    // Its exponent as Normalised gives it.
    constexpr int Unit() const { return static_cast<int>(BiasedExponent()) - kExtendedBias - 63; }

    // Encodings no arithmetic produces: unnormals, pseudo-NaNs and
    // pseudo-infinities. The x87 unit treats them as invalid operands.
    constexpr bool IsUnsupported() const { return BiasedExponent() != 0 && (significand_ & soft::kIntegerBit) == 0; }
    constexpr bool IsSignalling() const { return IsNaN() && (significand_ & soft::kQuietBit) == 0; }
    constexpr SoftExtended Quieted() const
    {
        SoftExtended r = *this;
        r.significand_ |= soft::kQuietBit;
        return r;
    }

    // The result of an operation with a NaN or unsupported operand, if any.
    static constexpr bool SpecialOperands(SoftExtended a, SoftExtended b, SoftExtended& result)
    {
        const bool nanA = a.IsNaN();
        const bool nanB = b.IsNaN();
        if (nanA || nanB) {
            if (a.IsSignalling() || b.IsSignalling())
                soft::Raise(kFaultInvalid);
            if (nanA && nanB && a.IsSignalling() != b.IsSignalling()) {
                result = (a.IsSignalling() ? b : a);  // the quiet one
            } else if (nanA && nanB) {
                // The larger significand, made quiet; on equal significands the
                // positive one.
                const std::uint64_t sa = a.significand_ | soft::kQuietBit;
                const std::uint64_t sb = b.significand_ | soft::kQuietBit;
                if (sa != sb)
                    result = (sa > sb ? a : b).Quieted();
                else
                    result = (a.Negative() ? b : a).Quieted();
            } else {
                result = (nanA ? a : b).Quieted();
            }
            return true;
        }
        if (a.IsUnsupported() || b.IsUnsupported()) {
            soft::Raise(kFaultInvalid);
            result = DefaultNaN();
            return true;
        }
        return false;
    }

    static constexpr SoftExtended Invalid()
    {
        soft::Raise(kFaultInvalid);
        return DefaultNaN();
    }

    static constexpr SoftExtended FromUnsigned(bool negative, std::uint64_t magnitude)
    {
        if (magnitude == 0)
            return Zero(false);
        const int shift = std::countl_zero(magnitude);
        return FromBits(negative, static_cast<unsigned>(kExtendedBias + 63 - shift), magnitude << shift);
    }

    static constexpr SoftExtended FromDouble(double value);
    static constexpr SoftExtended FromLongDouble(long double value);
    constexpr double ToDouble() const;

    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract);
    static constexpr SoftExtended Multiply(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended Divide(SoftExtended a, SoftExtended b);
    // Their usual paths: the sum and the quotient of finite nonzero values,
    // the product of ordinary ones.
    static constexpr SoftExtended Sum(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended OrdinaryProduct(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended Quotient(SoftExtended a, SoftExtended b);
    static constexpr int Compare(SoftExtended a, SoftExtended b, bool signalling);
    [[gnu::always_inline]] static constexpr int Ordered(SoftExtended a, SoftExtended b, bool signalling)
    {
        return soft::Inlined()
                   ? Compare(a, b, signalling)
                   : CompareOutOfLine(a.significand_, a.signExponent_, b.significand_, b.signExponent_, signalling);
    }
    static constexpr SoftExtended SquareRootOf(SoftExtended x);

    // The operations called where they are not inlined (soft::kOutOfLine),
    // their operands as their fields (significand, sign and exponent): a
    // structure would go through memory at every call in WebAssembly,
    // and the rare paths they call.
    static SoftExtended RoundOutOfLine(bool negative, int e, soft::u128 s, bool sticky);
    static SoftExtended AddRest(SoftExtended a, SoftExtended b, bool subtract);
    static SoftExtended MultiplyRest(SoftExtended a, SoftExtended b);
    static SoftExtended DivideRest(SoftExtended a, SoftExtended b);
    static SoftExtended AddOutOfLine(std::uint64_t a, unsigned ea, std::uint64_t b, unsigned eb, bool subtract);
    static SoftExtended MultiplyOutOfLine(std::uint64_t a, unsigned ea, std::uint64_t b, unsigned eb);
    static SoftExtended DivideOutOfLine(std::uint64_t a, unsigned ea, std::uint64_t b, unsigned eb);
    static int CompareOutOfLine(std::uint64_t a, unsigned ea, std::uint64_t b, unsigned eb, bool signalling);
    static SoftExtended FromDoubleOutOfLine(double value);
    static SoftExtended FromLongDoubleOutOfLine(long double value);
    static double ToDoubleOutOfLine(std::uint64_t x, unsigned ex);
    static SoftExtended SqrtOutOfLine(std::uint64_t x, unsigned ex);
    static constexpr SoftExtended OfFields(std::uint64_t significand, unsigned signExponent)
    {
        SoftExtended r;
        r.significand_ = significand;
        r.signExponent_ = static_cast<std::uint16_t>(signExponent);
        return r;
    }
    constexpr long long ToInteger(int magnitudeBits) const;

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

constexpr SoftExtended SoftExtended::Round(bool negative, int e, soft::u128 s, bool sticky)
{
    const int lz = soft::Clz128(s);
    s <<= lz;
    e -= lz;
    // The leading bit now stands at 2^(e + 127).
    int biased = e + 127 + kExtendedBias;
    if (biased <= 0) {
        // Below the normal range: align on the subnormals' last place.
        const int shift = 1 - biased;
        if (shift >= 128) {
            sticky = sticky || s != 0;
            s = 0;
        } else {
            sticky = sticky || (s & ((soft::u128{1} << shift) - 1)) != 0;
            s >>= shift;
        }
        biased = 0;
    }
    auto high = static_cast<std::uint64_t>(s >> 64);
    const auto low = static_cast<std::uint64_t>(s);
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    if (low > half || (low == half && (sticky || (high & 1)))) {
        ++high;
        if (high == 0) {
            high = soft::kIntegerBit;
            ++biased;
        } else if (biased == 0 && (high & soft::kIntegerBit)) {
            biased = 1;  // rounded up to the smallest normal
        }
    }
    if (biased >= static_cast<int>(kExtendedMaxBiased)) {
        soft::Raise(kFaultOverflow);
        return Infinity(negative);
    }
    return FromBits(negative, static_cast<unsigned>(biased), high);
}

constexpr SoftExtended SoftExtended::RoundNormalised(bool negative, int e, soft::Wide s, bool sticky)
{
    int biased = e + 127 + kExtendedBias;
    if (biased <= 0)
        return RoundCalled(negative, e, soft::ToU128(s), sticky);
    std::uint64_t high = s.high;
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    if (s.low > half || (s.low == half && (sticky || (high & 1)))) {
        ++high;
        if (high == 0) {
            high = soft::kIntegerBit;
            ++biased;
        }
    }
    if (biased >= static_cast<int>(kExtendedMaxBiased)) {
        soft::Raise(kFaultOverflow);
        return Infinity(negative);
    }
    return FromBits(negative, static_cast<unsigned>(biased), high);
}

constexpr SoftExtended SoftExtended::FromDouble(double value)
{
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
        if (fraction == 0)
            return Infinity(negative);
        SoftExtended nan = FromBits(negative, kExtendedMaxBiased, soft::kIntegerBit | (fraction << 11));
        if (!(fraction >> 51)) {
            soft::Raise(kFaultInvalid);
            nan = nan.Quieted();
        }
        return nan;
    }
    if (exponent == 0) {
        if (fraction == 0)
            return Zero(negative);
        const int shift = std::countl_zero(fraction);
        // fraction * 2^-1074, normalised.
        return FromBits(negative, static_cast<unsigned>(kExtendedBias - 1074 + 63 - shift), fraction << shift);
    }
    return FromBits(negative, static_cast<unsigned>(exponent - 1023 + kExtendedBias),
                    soft::kIntegerBit | (fraction << 11));
}

constexpr SoftExtended SoftExtended::FromBinary128(std::uint64_t high, std::uint64_t low)
{
    const bool negative = (high >> 63) != 0;
    const auto exponent = static_cast<int>((high >> 48) & kExtendedMaxBiased);
    const std::uint64_t fracHigh = high & ((std::uint64_t{1} << 48) - 1);
    if (exponent == static_cast<int>(kExtendedMaxBiased)) {
        if (fracHigh == 0 && low == 0)
            return Infinity(negative);
        SoftExtended nan = FromBits(negative, kExtendedMaxBiased, soft::kIntegerBit | (fracHigh << 15) | (low >> 49));
        if (!(fracHigh >> 47)) {
            soft::Raise(kFaultInvalid);
            nan = nan.Quieted();
        }
        return nan;
    }
    // A normal value of at most 64 significant bits (the model's constants):
    // exact, its fields moved over.
    constexpr std::uint64_t kBelow64Bits = (std::uint64_t{1} << 49) - 1;
    if (exponent != 0 && (low & kBelow64Bits) == 0)
        return FromBits(negative, static_cast<unsigned>(exponent), soft::kIntegerBit | (fracHigh << 15) | (low >> 49));
    const soft::u128 fraction = (soft::u128{fracHigh} << 64) | low;
    if (exponent == 0) {
        if (fraction == 0)
            return Zero(negative);
        return RoundCalled(negative, 1 - kExtendedBias - 112, fraction, false);
    }
    return RoundCalled(negative, exponent - kExtendedBias - 112, fraction | (soft::u128{1} << 112), false);
}

constexpr SoftExtended SoftExtended::FromLongDouble(long double value)
{
    if constexpr (LDBL_MANT_DIG == 64) {
        const auto x = BitCast<X87Layout>(value);
        return FromBits((x.signExponent & kExtendedSignBit) != 0, x.signExponent & kExtendedMaxBiased, x.significand);
    } else if constexpr (LDBL_MANT_DIG == 113) {
        struct Quad {
            std::uint64_t word[2];
        };
        const auto q = BitCast<Quad>(value);
        if constexpr (std::endian::native == std::endian::little)
            return FromBinary128(q.word[1], q.word[0]);
        else
            return FromBinary128(q.word[0], q.word[1]);
    } else {
        return FromDouble(static_cast<double>(value));
    }
}
#if LDBL_MANT_DIG != 64 && LDBL_MANT_DIG != 113 && LDBL_MANT_DIG != 53
#error "long double of an unknown format"
#endif

constexpr SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, bool subtract)
{
    const bool ordinary = a.IsOrdinary() && b.IsOrdinary();
    SoftExtended special;
    if (!ordinary && SpecialOperands(a, b, special))
        return special;  // a NaN subtracted keeps its sign
    if (subtract)
        b = -b;
    if (!ordinary) {
        if (a.IsInf() || b.IsInf()) {
            if (a.IsInf() && b.IsInf() && a.Negative() != b.Negative())
                return Invalid();
            return a.IsInf() ? a : b;
        }
        if (a.IsZero() || b.IsZero()) {
            if (a.IsZero() && b.IsZero())
                return Zero(a.Negative() && b.Negative());
            return a.IsZero() ? b : a;
        }
    }
    return Sum(a, b);
}

constexpr SoftExtended SoftExtended::Sum(SoftExtended a, SoftExtended b)
{
    Unpacked x = a.Normalised();
    Unpacked y = b.Normalised();
    bool negative = a.Negative();
    const bool opposite = a.Negative() != b.Negative();
    if (y.unit > x.unit || (y.unit == x.unit && y.s > x.s)) {
        const Unpacked t = x;
        x = y;
        y = t;
        negative = b.Negative();
    }
    // 63 guard bits below each significand; the bits of the smaller operand
    // shifted out beyond them are kept as one sticky bit.
    const soft::Wide big{x.s >> 1, x.s << 63};
    const int distance = x.unit - y.unit;
    const soft::Wide small =
        distance >= 127 ? soft::Wide{0, 1} : soft::ShiftedRightSticky({y.s >> 1, y.s << 63}, distance);
    const soft::Wide sum = opposite ? soft::Difference(big, small) : soft::Sum(big, small);
    if (sum.high == 0 && sum.low == 0)
        return Zero(false);
    const int lz = soft::LeadingZeros(sum);
    return RoundNormalised(negative, x.unit - 63 - lz, soft::ShiftedLeft(sum, lz), false);
}

constexpr SoftExtended SoftExtended::Multiply(SoftExtended a, SoftExtended b)
{
    if (a.IsOrdinary() && b.IsOrdinary())
        return OrdinaryProduct(a, b);
    SoftExtended special;
    if (SpecialOperands(a, b, special))
        return special;
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInf() || b.IsInf()) {
        if (a.IsZero() || b.IsZero())
            return Invalid();
        return Infinity(negative);
    }
    if (a.IsZero() || b.IsZero())
        return Zero(negative);
    const Unpacked x = a.Normalised();
    const Unpacked y = b.Normalised();
    return Round(negative, x.unit + y.unit, soft::u128{x.s} * y.s, false);
}

constexpr SoftExtended SoftExtended::OrdinaryProduct(SoftExtended a, SoftExtended b)
{
    // 2^126 <= the product < 2^128.
    const soft::Wide product = soft::Product(a.significand_, b.significand_);
    const int lz = (product.high >> 63) != 0 ? 0 : 1;
    return RoundNormalised(a.Negative() != b.Negative(), a.Unit() + b.Unit() - lz, soft::ShiftedLeft(product, lz),
                           false);
}

constexpr SoftExtended SoftExtended::Divide(SoftExtended a, SoftExtended b)
{
    const bool negative = a.Negative() != b.Negative();
    if (!a.IsOrdinary() || !b.IsOrdinary()) {
        SoftExtended special;
        if (SpecialOperands(a, b, special))
            return special;
        if (a.IsInf()) {
            if (b.IsInf())
                return Invalid();
            return Infinity(negative);
        }
        if (b.IsInf())
            return Zero(negative);
        if (b.IsZero()) {
            if (a.IsZero())
                return Invalid();
            soft::Raise(kFaultZeroDivide);
            return Infinity(negative);
        }
        if (a.IsZero())
            return Zero(negative);
    }
    return Quotient(a, b);
}

constexpr SoftExtended SoftExtended::Quotient(SoftExtended a, SoftExtended b)
{
    const bool negative = a.Negative() != b.Negative();
    const Unpacked x = a.Normalised();
    const Unpacked y = b.Normalised();
    // The quotient of x.s 2^63 by y.s has 63 or 64 bits; two more from the
    // remainder, and whether anything remains, are all that rounding reads.
    std::uint64_t remainder = 0;
    const std::uint64_t q = soft::DivideWide(x.s >> 1, x.s << 63, y.s, remainder);
    std::uint64_t more = 0;
    for (int bit = 0; bit < 2; ++bit) {
        // Twice the remainder, below 2 y.s: modulo 2^64, less y.s once more
        // is exact.
        const bool one = (remainder >> 63) != 0 || (remainder << 1) >= y.s;
        more = (more << 1) | (one ? 1 : 0);
        remainder = (remainder << 1) - (one ? y.s : 0);
    }
    // The 66 bits q 4 + more.
    const soft::Wide quotient{q >> 62, (q << 2) | more};
    const int lz = soft::LeadingZeros(quotient);
    return RoundNormalised(negative, x.unit - y.unit - 65 - lz, soft::ShiftedLeft(quotient, lz), remainder != 0);
}

constexpr int SoftExtended::Compare(SoftExtended a, SoftExtended b, bool signalling)
{
    if (a.IsNaN() || b.IsNaN() || a.IsUnsupported() || b.IsUnsupported()) {
        if (signalling || a.IsSignalling() || b.IsSignalling() || a.IsUnsupported() || b.IsUnsupported())
            soft::Raise(kFaultInvalid);
        return kUnordered;
    }
    if (a.IsZero() && b.IsZero())
        return kEqual;
    if (a.Negative() != b.Negative())
        return a.Negative() ? kLess : kGreater;
    // Same sign: the encodings order the magnitudes.
    const auto key = [](SoftExtended v) { return (soft::u128{v.BiasedExponent()} << 64) | v.significand_; };
    const soft::u128 ka = key(a);
    const soft::u128 kb = key(b);
    if (ka == kb)
        return kEqual;
    return (ka < kb) != a.Negative() ? kLess : kGreater;
}

constexpr double SoftExtended::ToDouble() const
{
    const bool negative = Negative();
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    if (IsNaN() || IsUnsupported()) {
        if (IsUnsupported() || IsSignalling())
            soft::Raise(kFaultInvalid);
        if (IsUnsupported())
            return BitCast<double>(0xFFF8000000000000u);
        return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52) | (std::uint64_t{1} << 51) |
                               ((significand_ >> 11) & ((std::uint64_t{1} << 52) - 1)));
    }
    if (IsInf())
        return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
    if (IsZero())
        return BitCast<double>(sign);
    const Unpacked x = Normalised();
    const int leading = x.unit + 63;
    if (leading > 1023) {
        soft::Raise(kFaultOverflow);
        return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
    }
    // Bits of the significand below the double's last place.
    const int drop = leading >= -1022 ? 11 : 11 + (-1022 - leading);
    std::uint64_t kept = 0;
    bool up = false;
    if (drop < 64) {
        kept = x.s >> drop;
        const std::uint64_t rest = x.s & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        up = rest > half || (rest == half && (kept & 1));
    } else if (drop == 64) {
        up = x.s > soft::kIntegerBit;  // above half of the smallest subnormal
    }
    kept += up ? 1 : 0;
    // kept holds the 53-bit significand (normal) or the subnormal fraction;
    // a carry into the next binade lands in the exponent field by addition.
    std::uint64_t bits = 0;
    if (leading >= -1022) {
        const auto biased = static_cast<std::uint64_t>(leading + 1023);
        bits = (biased << 52) + (kept - (std::uint64_t{1} << 52));
        if ((bits >> 52) >= 0x7FF) {
            soft::Raise(kFaultOverflow);
            return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
        }
    } else {
        bits = kept;
    }
    return BitCast<double>(sign | bits);
}

constexpr SoftExtended::operator long double() const
{
    if constexpr (LDBL_MANT_DIG == 64) {
        X87Layout x{};
        x.significand = significand_;
        x.signExponent = signExponent_;
        return BitCast<long double>(x);
    } else if constexpr (LDBL_MANT_DIG == 113) {
        // Every extended value is a binary128 value: same exponent range,
        // a longer fraction.
        struct Quad {
            std::uint64_t word[2];
        };
        const bool negative = Negative();
        std::uint64_t high = negative ? std::uint64_t{1} << 63 : 0;
        std::uint64_t low = 0;
        if (IsNaN() || IsInf() || IsUnsupported()) {
            const std::uint64_t fraction = IsUnsupported() ? soft::kQuietBit : (significand_ << 1);
            high |= (std::uint64_t{kExtendedMaxBiased} << 48) | (fraction >> 16);
            low = fraction << 48;
        } else if (!IsZero()) {
            const Unpacked x = Normalised();
            const int leading = x.unit + 63;
            const std::uint64_t fraction = x.s << 1;  // the integer bit dropped
            if (leading >= -16382) {
                high |= (static_cast<std::uint64_t>(leading + kExtendedBias) << 48) | (fraction >> 16);
                low = fraction << 48;
            } else {
                // A binary128 subnormal: s * 2^unit with unit >= -16445 - 63.
                const int shift = x.unit + 16382 + 112;
                const soft::u128 scaled = shift >= 0 ? soft::u128{x.s} << shift : soft::u128{x.s >> -shift};
                high |= static_cast<std::uint64_t>(scaled >> 64);
                low = static_cast<std::uint64_t>(scaled);
            }
        }
        Quad q{};
        if constexpr (std::endian::native == std::endian::little) {
            q.word[0] = low;
            q.word[1] = high;
        } else {
            q.word[0] = high;
            q.word[1] = low;
        }
        return BitCast<long double>(q);
    } else {
        return static_cast<long double>(static_cast<double>(*this));
    }
}

constexpr long long SoftExtended::ToInteger(int magnitudeBits) const
{
    const long long indefinite = magnitudeBits == 63 ? std::numeric_limits<long long>::min()
                                                     : static_cast<long long>(std::numeric_limits<int>::min());
    if (IsNaN() || IsInf() || IsUnsupported()) {
        soft::Raise(kFaultInvalid);
        return indefinite;
    }
    if (IsZero())
        return 0;
    const Unpacked x = Normalised();
    if (x.unit <= -64)
        return 0;
    std::uint64_t magnitude = 0;
    if (x.unit < 0) {
        magnitude = x.s >> -x.unit;
    } else {
        if (x.unit > 0) {
            soft::Raise(kFaultInvalid);
            return indefinite;
        }
        magnitude = x.s;
    }
    const std::uint64_t limit = std::uint64_t{1} << magnitudeBits;
    if (magnitude > limit || (magnitude == limit && !Negative())) {
        soft::Raise(kFaultInvalid);
        return indefinite;
    }
    if (Negative())
        return magnitude == limit ? indefinite : -static_cast<long long>(magnitude);
    return static_cast<long long>(magnitude);
}

constexpr SoftExtended SoftExtended::SquareRootOf(SoftExtended x)
{
    if (x.IsNaN()) {
        if (x.IsSignalling())
            soft::Raise(kFaultInvalid);
        return x.Quieted();
    }
    if (x.IsUnsupported())
        return SoftExtended::Invalid();
    if (x.IsZero())
        return x;
    if (x.Negative())
        return SoftExtended::Invalid();
    if (x.IsInf())
        return x;
    const SoftExtended::Unpacked u = x.Normalised();
    // n = s * 2^shift with an even exponent unit - shift; n has 127 or 128
    // bits, so its integer square root has exactly 64.
    const int shift = ((u.unit - 64) & 1) ? 63 : 64;
    const soft::u128 n = soft::u128{u.s} << shift;
    soft::u128 remainder = 0;
    const std::uint64_t root = soft::SquareRoot(n, remainder);
    // The root is never halfway between two integers: n - root^2 > root
    // means the exact root lies above root + 1/2.
    const soft::Wide rounded = soft::Sum({0, root}, {0, remainder > root ? 1u : 0u});
    const int lz = soft::LeadingZeros(rounded);
    return SoftExtended::RoundNormalised(false, (u.unit - shift) / 2 - lz, soft::ShiftedLeft(rounded, lz), false);
}

[[gnu::always_inline]] constexpr SoftExtended Sqrt(SoftExtended x)
{
    return soft::Inlined() ? SoftExtended::SquareRootOf(x)
                           : SoftExtended::SqrtOutOfLine(x.significand_, x.signExponent_);
}

constexpr SoftExtended NearbyInt(SoftExtended x)
{
    if (x.IsNaN()) {
        if (x.IsSignalling())
            soft::Raise(kFaultInvalid);
        return x.Quieted();
    }
    if (x.IsUnsupported())
        return SoftExtended::Invalid();
    if (x.IsInf() || x.IsZero())
        return x;
    const SoftExtended::Unpacked u = x.Normalised();
    if (u.unit >= 0)
        return x;  // already an integer
    if (u.unit < -64)
        return SoftExtended::Zero(x.Negative());  // below one half
    const int drop = -u.unit;
    std::uint64_t kept = drop == 64 ? 0 : u.s >> drop;
    const std::uint64_t rest = drop == 64 ? u.s : u.s & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1)))
        ++kept;
    if (kept == 0)
        return SoftExtended::Zero(x.Negative());
    return SoftExtended::Round(x.Negative(), 0, kept, false);
}

}  // namespace numeric
