// The model's number type: the 80-bit extended format, the same bits on
// every processor.
//
// On x86-64 ELF targets (Linux, the BSDs) with GCC or Clang it is the
// processor's own x87 long double. Everywhere else, or when the build sets
// SKYCALC_SOFTWARE_EXTENDED, it is SoftExtended, the same format computed
// with integers. Exp and Ln are correctly rounded on both, so no figure
// depends on the C library.
//
// Writing the model's expressions: every operation must have an Extended
// operand, or it is done in the compiler's own types. `Extended(x) * 1000.0L`
// is an extended product on every processor; `x * 1000.0L` with a double x is
// a long double product, which is not the x87 format on arm64.
#pragma once

#include "numeric/bit_cast.h"
#include "numeric/soft_extended.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The native path needs long double to be the x87 format itself (a 64-bit
// significand and a 15-bit exponent) on an x86-64 ELF target compiled by GCC
// or Clang, whose inline x87 code and __builtin functions the native path
// uses. MinGW and macOS (not ELF) take the software type even on x86-64, as
// does any target where long double is the double format or binary128. The
// x87 unit's precision control is checked at start-up (x87_precision.h).
#if !defined(SKYCALC_SOFTWARE_EXTENDED) && defined(__x86_64__) && defined(__ELF__) && !defined(_WIN32) && \
    !defined(__APPLE__) && (defined(__GNUC__) || defined(__clang__)) && LDBL_MANT_DIG == 64 &&            \
    LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define SKYCALC_NATIVE_EXTENDED 1
#else
#define SKYCALC_NATIVE_EXTENDED 0
#endif

namespace numeric {

#if SKYCALC_NATIVE_EXTENDED
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

// The fields of an extended value: sign, biased exponent (0 for zero and the
// subnormals, kExtendedMaxBiased for infinities and NaNs) and the 64-bit significand with
// its explicit integer bit.
struct ExtendedBits {
    bool negative = false;
    unsigned biasedExponent = 0;
    std::uint64_t significand = 0;
    friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

constexpr ExtendedBits BitsOf(SoftExtended x) { return {x.Negative(), x.BiasedExponent(), x.Significand()}; }
constexpr SoftExtended SoftFromBits(ExtendedBits b)
{
    return SoftExtended::FromBits(b.negative, b.biasedExponent, b.significand);
}

// Exp and Ln of the software type: correctly rounded, faults in SoftFaults.
SoftExtended Exp(SoftExtended x);
SoftExtended Ln(SoftExtended x);
constexpr bool IsNaN(SoftExtended x) { return x.IsNaN(); }
constexpr bool IsInf(SoftExtended x) { return x.IsInf(); }

#if SKYCALC_NATIVE_EXTENDED
constexpr ExtendedBits BitsOf(long double x)
{
    X87Layout v{};
    if (std::is_constant_evaluated()) {
        v = BitCast<X87Layout>(x);
    } else {
        // The two fields read apart: each load lies within the 10-byte store
        // of the value, which the processor forwards; one 16-byte load of the
        // whole layout waits for the store to reach the cache.
        std::memcpy(&v.significand, &x, sizeof v.significand);
        std::memcpy(&v.signExponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof v.signExponent);
    }
    return {(v.signExponent & kExtendedSignBit) != 0, v.signExponent & kExtendedMaxBiased, v.significand};
}

// Exp and Ln of the x87 type: correctly rounded, faults in the processor's
// flags, as the C library raises them.
long double Exp(long double x);
long double Ln(long double x);
inline long double Sqrt(long double x) { return __builtin_sqrtl(x); }
inline long double NearbyInt(long double x) { return __builtin_nearbyintl(x); }
inline bool IsNaN(long double x) { return __builtin_isnan(x); }
inline bool IsInf(long double x) { return __builtin_isinf(x); }
#endif

// An extended value from its fields.
constexpr Extended ExtendedFromBits(ExtendedBits b)
{
#if SKYCALC_NATIVE_EXTENDED
    X87Layout v{};
    v.significand = b.significand;
    v.signExponent =
        static_cast<std::uint16_t>((b.negative ? kExtendedSignBit : 0u) | (b.biasedExponent & kExtendedMaxBiased));
    return BitCast<long double>(v);
#else
    return SoftFromBits(b);
#endif
}

// The largest finite value, the smallest normal and the smallest subnormal.
inline constexpr ExtendedBits kLargestBits{false, 0x7FFE, ~std::uint64_t{0}};
inline constexpr ExtendedBits kSmallestNormalBits{false, 1, std::uint64_t{1} << 63};
inline constexpr ExtendedBits kSmallestSubnormalBits{false, 0, 1};

}  // namespace numeric
