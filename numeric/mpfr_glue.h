// Extended values in and out of GNU MPFR, for the functions that must be
// correctly rounded: Exp and Ln where their fast path cannot decide, and the
// exact decimal conversions.
#pragma once

#include "numeric/extended.h"

#include <cinttypes>
#include <cstdint>
#ifndef MPFR_USE_INTMAX_T
#define MPFR_USE_INTMAX_T 1
#endif
#include <mpfr.h>

namespace numeric::detail {

// MPFR's exponent range narrowed to the extended format's for the life of the
// object: with precision 64 and mpfr_subnormalize, results round as the
// extended format rounds, gradual underflow and overflow included.
class ExtendedExponentRange {
public:
    ExtendedExponentRange();
    ~ExtendedExponentRange();
    ExtendedExponentRange(const ExtendedExponentRange&) = delete;
    ExtendedExponentRange& operator=(const ExtendedExponentRange&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

// Sets `out` (precision 64 or more) to the value, exactly.
void SetMpfr(mpfr_ptr out, ExtendedBits value);

// The fields of an MPFR value that is already an extended value: 64 bits or
// fewer, within the extended range (after mpfr_subnormalize).
ExtendedBits GetMpfr(mpfr_srcptr value);

// f(x) correctly rounded to the extended format by MPFR, subnormals included,
// the processor's floating-point flags left as they were (MPFR's own
// arithmetic must not reach the model's fault checks). Exp and Ln call it
// when their fast path cannot decide; each call counts in MpfrDecisions().
using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
ExtendedBits DecidedByMpfr(MpfrFunction f, ExtendedBits x);

}  // namespace numeric::detail
