/*
 * Moves extended values into MPFR numbers and back by their sign, exponent and significand, and
 * evaluates a function through MPFR on top of that. An evaluation narrows the exponent range,
 * loads the argument, calls the function, rounds a subnormal result and reads its fields, in that
 * order. An atomic counter records each evaluation.
 */
#include "numeric/mpfr_glue.h"

#include "numeric/exp_ln.h"
#include "numeric/faults.h"

#include <atomic>

namespace numeric {
namespace {
std::atomic<std::uint64_t> gMpfrDecisions{0};
}  // namespace

std::uint64_t MpfrDecisions() { return gMpfrDecisions.load(std::memory_order_relaxed); }

namespace detail {

// MPFR's exponent E of 0.1b...b * 2^E: the largest finite extended value is
// below 2^16384, the smallest subnormal is 2^-16445.
constexpr mpfr_exp_t kMpfrEmax = 16384;
constexpr mpfr_exp_t kMpfrEmin = -16444;

// The initialisers save the caller's limits before the body replaces them.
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
    if (value.biasedExponent == kExtendedMaxBiased) {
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
    // Subnormals share the exponent of biased value 1, hence the 1 in place of 0.
    const int unit = value.biasedExponent == 0 ? 1 - kExtendedBias - 63
                                               : static_cast<int>(value.biasedExponent) - kExtendedBias - 63;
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
        b.biasedExponent = kExtendedMaxBiased;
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
    // MPFR's significand lies in [1/2, 1), the format's in [1, 2), hence the -1.
    const long biased = static_cast<long>(e) - 1 + kExtendedBias;
    if (biased >= 1) {
        b.biasedExponent = static_cast<unsigned>(biased);
        b.significand = significand;
    } else {
        // For 2^-16445, e is -16444 and biased -62: 2^63 >> 63 gives 1. The shift loses nothing
        // once mpfr_subnormalize has cleared the low bits.
        b.significand = significand >> (1 - biased);
    }
    return b;
}

ExtendedBits DecidedByMpfr(MpfrFunction f, ExtendedBits x)
{
    gMpfrDecisions.fetch_add(1, std::memory_order_relaxed);
    const ModelFaultsKept guard;  // MPFR's own arithmetic is not the model's
    const ExtendedExponentRange range;
    MPFR_DECL_INIT(arg, 64);
    MPFR_DECL_INIT(result, 64);
    SetMpfr(arg, x);
    const int inexact = f(result, arg, MPFR_RNDN);
    // Needs the narrowed emin still in force, and `inexact` to avoid rounding twice in the wrong
    // direction.
    mpfr_subnormalize(result, inexact, MPFR_RNDN);
    return GetMpfr(result);
}

}  // namespace detail
}  // namespace numeric
