// Floating-point fault checks for the extended arithmetic.
//
// The model computes in Extended and rounds to double where it stores a
// value. Invalid operations, division by zero and overflow must stop the click
// with the matching error; underflow and inexact results pass silently. The
// x87 type records those faults in the processor's status flags, the software
// type in its own per-thread flags: a click starts with the flags clear, and
// every store checks them.
#pragma once

#include "numeric/errors.h"
#include "numeric/extended.h"

#include <cfenv>

namespace numeric {

#if SKYCALC_NATIVE_EXTENDED

inline void ClearFpuFaults() { std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }

// The faults recorded since the flags were last cleared, as kSoft* bits.
inline unsigned RecordedFaults()
{
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0) [[likely]]
        return 0;
    return ((raised & FE_INVALID) ? kSoftInvalid : 0u) | ((raised & FE_DIVBYZERO) ? kSoftZeroDivide : 0u) |
           ((raised & FE_OVERFLOW) ? kSoftOverflow : 0u);
}

inline void CheckFpuFaults();  // below, for both kinds of flags

// Rounds an extended value to the double it is stored as, raising the fault
// of anything computed since the last check (overflow of the rounding itself
// included).
inline double Store(Extended value)
{
    // The volatile store makes the rounding happen before the flags are read.
    volatile double stored = static_cast<double>(value);
    CheckFpuFaults();
    return stored;
}

// Keeps the fault flags of the model's arithmetic out of reach of whatever the
// toolkit computes in between (painting, layout), and the other way round.
class FpuFlagsGuard {
public:
    FpuFlagsGuard() { std::fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
    ~FpuFlagsGuard() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
    FpuFlagsGuard(const FpuFlagsGuard&) = delete;
    FpuFlagsGuard& operator=(const FpuFlagsGuard&) = delete;

private:
    std::fexcept_t saved_{};
};

#else

inline void ClearFpuFaults() { SetSoftFaults(0); }

// The faults recorded since the flags were last cleared.
inline unsigned RecordedFaults() { return SoftFaults(); }

inline void CheckFpuFaults();  // below, for both kinds of flags

// Rounds an extended value to the double it is stored as, raising the fault
// of anything computed since the last check (overflow of the rounding itself
// included).
inline double Store(Extended value)
{
    const double stored = static_cast<double>(value);
    CheckFpuFaults();
    return stored;
}

// Keeps the fault flags of the model's arithmetic out of reach of whatever
// else computes in between, and the other way round.
class FpuFlagsGuard {
public:
    FpuFlagsGuard() : saved_(SoftFaults()) {}
    ~FpuFlagsGuard() { SetSoftFaults(saved_); }
    FpuFlagsGuard(const FpuFlagsGuard&) = delete;
    FpuFlagsGuard& operator=(const FpuFlagsGuard&) = delete;

private:
    unsigned saved_;
};

#endif

// Raises the error of a recorded fault, if any, and clears the flags: an
// invalid operation before a division by zero before an overflow.
inline void CheckFpuFaults()
{
    const unsigned raised = RecordedFaults();
    if (raised == 0) [[likely]]
        return;
    ClearFpuFaults();
    if (raised & kSoftInvalid)
        throw EInvalidOp();
    if (raised & kSoftZeroDivide)
        throw EZeroDivide();
    throw EOverflow();
}

}  // namespace numeric
