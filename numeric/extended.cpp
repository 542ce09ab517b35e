/*
 * Computes exponentials and logarithms in the 80-bit format by turning the argument's fields into
 * an MPFR number and reading the 64-bit result back as fields. Special arguments, such as NaNs,
 * infinities and zeros, are answered before MPFR is called. Faults gather in a local mask during
 * the computation and are then merged into the software type's flags or raised on the processor,
 * depending on the argument's type.
 */
#include "numeric/extended.h"

#include "numeric/mpfr_glue.h"

#include <cfenv>

namespace numeric {
namespace detail {

// MPFR's exponent E of 0.1b...b * 2^E: the largest finite extended value is
// below 2^16384, the smallest subnormal is 2^-16445.
constexpr mpfr_exp_t kMpfrEmax = 16384;
constexpr mpfr_exp_t kMpfrEmin = -16444;

// The limits belong to MPFR's own state, not to one number, so the old ones are saved here and put
// back by the destructor.
ExtendedExponentRange::ExtendedExponentRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
{
    mpfr_set_emin(kMpfrEmin);
    mpfr_set_emax(kMpfrEmax);
}

ExtendedExponentRange::~ExtendedExponentRange()
{
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
}

void SetMpfr(mpfr_ptr out, ExtendedBits value)
{
    if (value.biasedExponent == 0x7FFF) {
        // The shift drops the explicit integer bit, leaving the fraction to tell an infinity from
        // a NaN.
        if ((value.significand << 1) == 0)
            mpfr_set_inf(out, value.negative ? -1 : 1);
        else
            mpfr_set_nan(out);
        return;
    }
    if (value.significand == 0) {
        mpfr_set_zero(out, value.negative ? -1 : 1);
        return;
    }
    // The weight of the significand's lowest bit: 1.0 has biased exponent 16383 and significand
    // 2^63, so unit is -63. Subnormals share the weight of biased exponent 1.
    const int unit = value.biasedExponent == 0 ? 1 - 16383 - 63 : static_cast<int>(value.biasedExponent) - 16383 - 63;
    mpfr_set_uj_2exp(out, value.significand, unit, MPFR_RNDN);
    if (value.negative)
        mpfr_neg(out, out, MPFR_RNDN);
}

ExtendedBits GetMpfr(mpfr_srcptr value)
{
    ExtendedBits b;
    b.negative = mpfr_signbit(value) != 0;
    if (mpfr_nan_p(value)) {
        b = BitsOf(SoftExtended::DefaultNaN());
        return b;
    }
    if (mpfr_inf_p(value)) {
        b.biasedExponent = 0x7FFF;
        b.significand = std::uint64_t{1} << 63;
        return b;
    }
    if (mpfr_zero_p(value))
        return b;
    const mpfr_exp_t e = mpfr_get_exp(value);  // value = 0.1b...b * 2^e
    MPFR_DECL_INIT(scaled, 64);
    mpfr_abs(scaled, value, MPFR_RNDN);
    mpfr_set_exp(scaled, 64);  // the significand as an integer in [2^63, 2^64)
    const std::uint64_t significand = mpfr_get_uj(scaled, MPFR_RNDN);
    // MPFR's mantissa lies in [1/2, 1), hence the -1: 1.0 is 0.1b * 2^1, so e = 1 gives 16383.
    const long biased = static_cast<long>(e) - 1 + 16383;
    if (biased >= 1) {
        b.biasedExponent = static_cast<unsigned>(biased);
        b.significand = significand;
    } else {
        // A subnormal: 2^-16445 has e = -16444, so biased is -62 and the shift by 63 leaves 1.
        // After mpfr_subnormalize the bits shifted out are zero.
        b.significand = significand >> (1 - biased);
    }
    return b;
}

}  // namespace detail

namespace {

// A NaN operand gives its quiet form; a signalling one is an invalid operation.
ExtendedBits QuietNaN(ExtendedBits x, unsigned& faults)
{
    constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
    if ((x.significand & kQuietBit) == 0)
        faults |= kSoftInvalid;
    x.significand |= kQuietBit;
    return x;
}

// f(x) correctly rounded to the extended format, subnormals included.
using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
ExtendedBits Rounded(MpfrFunction f, ExtendedBits x)
{
    // Must be set before the steps below: f overflows at its upper limit, and mpfr_subnormalize
    // takes the subnormal range from its lower one.
    const detail::ExtendedExponentRange range;
    MPFR_DECL_INIT(arg, 64);
    MPFR_DECL_INIT(result, 64);
    detail::SetMpfr(arg, x);
    const int inexact = f(result, arg, MPFR_RNDN);
    // The ternary value tells which way f rounded, so that shortening to a subnormal's fewer bits
    // does not round twice.
    mpfr_subnormalize(result, inexact, MPFR_RNDN);
    return detail::GetMpfr(result);
}

// Exp and Ln on the fields, the faults they raise added to `faults`.
ExtendedBits ExpBits(ExtendedBits x, unsigned& faults)
{
    const SoftExtended v = SoftFromBits(x);
    if (v.IsNaN())
        return QuietNaN(x, faults);
    if (v.IsInf())
        return x.negative ? ExtendedBits{} : x;
    if (v.IsZero())  // exactly 1, as for every layer without cloud
        return BitsOf(SoftExtended(1));
    const ExtendedBits r = Rounded(mpfr_exp, x);
    // The argument is finite here, so an infinite result means overflow. A result that underflows
    // records no fault.
    if (SoftFromBits(r).IsInf())
        faults |= kSoftOverflow;
    return r;
}

ExtendedBits LnBits(ExtendedBits x, unsigned& faults)
{
    const SoftExtended v = SoftFromBits(x);
    if (v.IsNaN())
        return QuietNaN(x, faults);
    // Tested before the sign, so that -0 also gives minus infinity and a zero divide.
    if (v.IsZero()) {
        faults |= kSoftZeroDivide;
        return BitsOf(SoftExtended::Infinity(true));
    }
    // Takes minus infinity too, as well as encodings with a nonzero exponent but no integer bit.
    if (x.negative || (x.biasedExponent != 0 && !(x.significand >> 63))) {
        faults |= kSoftInvalid;
        return BitsOf(SoftExtended::DefaultNaN());
    }
    if (v.IsInf())
        return x;
    if (v == SoftExtended(1))  // exactly 0
        return ExtendedBits{};
    // No overflow check is needed: the logarithm of the largest finite value is about 11356.
    return Rounded(mpfr_log, x);
}

}  // namespace

SoftExtended Exp(SoftExtended x)
{
    unsigned faults = 0;
    const SoftExtended r = SoftFromBits(ExpBits(BitsOf(x), faults));
    // Faults accumulate: those recorded by earlier operations stay set.
    SetSoftFaults(SoftFaults() | faults);
    return r;
}

SoftExtended Ln(SoftExtended x)
{
    unsigned faults = 0;
    const SoftExtended r = SoftFromBits(LnBits(BitsOf(x), faults));
    SetSoftFaults(SoftFaults() | faults);
    return r;
}

#if SKYCALC_NATIVE_EXTENDED
namespace {

// The processor's flags as they were, plus the faults of the function.
long double WithProcessorFaults(ExtendedBits (*f)(ExtendedBits, unsigned&), long double x)
{
    std::fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    unsigned faults = 0;
    const long double r = ExtendedFromBits(f(BitsOf(x), faults));
    // Drops whatever flags the computation itself left, before the function's own faults are
    // added.
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    int raise = 0;
    if (faults & kSoftInvalid)
        raise |= FE_INVALID;
    if (faults & kSoftZeroDivide)
        raise |= FE_DIVBYZERO;
    if (faults & kSoftOverflow)
        raise |= FE_OVERFLOW;
    if (raise != 0)
        std::feraiseexcept(raise);
    return r;
}

}  // namespace

long double Exp(long double x) { return WithProcessorFaults(ExpBits, x); }
long double Ln(long double x) { return WithProcessorFaults(LnBits, x); }
#endif

}  // namespace numeric
