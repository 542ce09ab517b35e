// The reference of Exp and Ln: MPFR's own correctly rounded exp and log at 64
// bits, brought into the extended range (gradual underflow, overflow) with
// its faults, independent of numeric's fast path and of its use of MPFR.
#pragma once

#include "numeric/exp_ln.h"
#include "numeric/mpfr_glue.h"
#include "outcome.h"

#include <cfenv>
#include <cstdint>

namespace numeric_test {

using numeric::ElementaryFunction;

inline Outcome Reference(ElementaryFunction f, const ExtendedBits& x)
{
    return Mpfr([&](mpfr_ptr out) {
        MPFR_DECL_INIT(arg, 64);
        numeric::detail::SetMpfr(arg, x);
        return f == ElementaryFunction::Exp ? mpfr_exp(out, arg, MPFR_RNDN) : mpfr_log(out, arg, MPFR_RNDN);
    });
}

// The outcome of the software type's Exp or Ln.
inline Outcome SoftOutcome(ElementaryFunction f, const ExtendedBits& x)
{
    return Soft(
        [&] { return f == ElementaryFunction::Exp ? numeric::Exp(SoftFromBits(x)) : numeric::Ln(SoftFromBits(x)); });
}

#if SKYCALC_NATIVE_EXTENDED
// The outcome of the x87 type's Exp or Ln: its result and the processor's
// flags it raised.
inline Outcome X87Outcome(ElementaryFunction f, const ExtendedBits& x)
{
    const long double arg = X87(x);
    return Native([&] { return f == ElementaryFunction::Exp ? numeric::Exp(arg) : numeric::Ln(arg); });
}
#endif

inline const char* Name(ElementaryFunction f) { return f == ElementaryFunction::Exp ? "exp " : "ln "; }

}  // namespace numeric_test
