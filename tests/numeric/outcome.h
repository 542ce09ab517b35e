// What one operation gives: the result's bits and the faults raised on the
// way, from the software type, from the x87 unit (on x86-64) and from MPFR.
#pragma once

#include "numeric/extended.h"
#include "numeric/mpfr_glue.h"

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
#define SKYCALC_TEST_X87 1
#else
#define SKYCALC_TEST_X87 0
#endif

namespace numeric_test {

using numeric::BitsOf;
using numeric::ExtendedBits;
using numeric::kExtendedBias;
using numeric::kExtendedMaxBiased;
using numeric::kFaultInvalid;
using numeric::kFaultOverflow;
using numeric::kFaultZeroDivide;
using numeric::SoftExtended;
using numeric::SoftFromBits;

inline std::string Show(const ExtendedBits& b)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%04X:%016llX", b.negative ? '-' : '+', b.biasedExponent,
                  static_cast<unsigned long long>(b.significand));
    return buf;
}

struct Outcome {
    std::uint64_t bits = 0;  // a double's or an integer's bits, or the significand
    unsigned exponent = 0;   // the sign and biased exponent of an extended result
    unsigned faults = 0;     // numeric::kFaultInvalid | kFaultZeroDivide | kFaultOverflow
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

inline Outcome Of(const ExtendedBits& b, unsigned faults)
{
    return {b.significand, (b.negative ? 0x8000u : 0u) | b.biasedExponent, faults};
}
inline Outcome Of(SoftExtended x, unsigned faults) { return Of(BitsOf(x), faults); }
inline Outcome Of(double x, unsigned faults)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return {bits, 0, faults};
}
inline Outcome Of(long long x, unsigned faults) { return {static_cast<std::uint64_t>(x), 0, faults}; }
inline Outcome Of(int x, unsigned faults) { return {static_cast<std::uint32_t>(x), 0, faults}; }
inline Outcome Of(bool x, unsigned faults) { return {x ? 1u : 0u, 0, faults}; }

inline std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04X:%016llX faults %u", o.exponent, static_cast<unsigned long long>(o.bits),
                  o.faults);
    return out << buf;
}

// The software type's outcome of f().
template <class F>
Outcome Soft(F f)
{
    numeric::SetSoftFaults(0);
    const auto r = f();
    return Of(r, numeric::SoftFaults());
}

#if SKYCALC_TEST_X87
inline ExtendedBits X87Bits(long double x)
{
    const auto v = std::bit_cast<numeric::X87Layout>(x);
    return {(v.signExponent & numeric::kExtendedSignBit) != 0, v.signExponent & kExtendedMaxBiased, v.significand};
}

inline long double X87(const ExtendedBits& b) { return static_cast<long double>(SoftFromBits(b)); }

inline unsigned ProcessorFaults()
{
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return ((raised & FE_INVALID) ? numeric::kFaultInvalid : 0u) |
           ((raised & FE_DIVBYZERO) ? numeric::kFaultZeroDivide : 0u) |
           ((raised & FE_OVERFLOW) ? numeric::kFaultOverflow : 0u);
}

// The x87 unit's outcome of f(): a volatile result, so that the operation is
// done before the flags are read.
template <class F>
Outcome Native(F f)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile auto r = f();
    const unsigned faults = ProcessorFaults();
    const auto value = r;
    if constexpr (std::is_same_v<std::remove_cv_t<decltype(value)>, long double>)
        return Of(X87Bits(value), faults);
    else
        return Of(value, faults);
}
#endif

// MPFR's value of an operation at 64 bits in the extended range: the
// reference of correct rounding, on every processor.
class MpfrExtended {
public:
    MpfrExtended() { mpfr_init2(value_, 64); }
    ~MpfrExtended() { mpfr_clear(value_); }
    MpfrExtended(const MpfrExtended&) = delete;
    MpfrExtended& operator=(const MpfrExtended&) = delete;
    mpfr_ptr get() { return value_; }

private:
    mpfr_t value_;
};

// f computes at 64 bits with MPFR's own (unbounded) exponent range; the
// result is then brought into the extended range.
template <class F>
Outcome Mpfr(F f)
{
    MpfrExtended r;
    mpfr_clear_flags();
    int inexact = f(r.get());
    const numeric::detail::ExtendedExponentRange range;
    inexact = mpfr_check_range(r.get(), inexact, MPFR_RNDN);
    inexact = mpfr_subnormalize(r.get(), inexact, MPFR_RNDN);
    unsigned faults = 0;
    if (mpfr_overflow_p())
        faults |= numeric::kFaultOverflow;
    if (mpfr_divby0_p())
        faults |= numeric::kFaultZeroDivide;
    if (mpfr_nanflag_p())
        faults |= numeric::kFaultInvalid;
    ExtendedBits bits = numeric::detail::GetMpfr(r.get());
    return Of(bits, faults);
}

}  // namespace numeric_test
