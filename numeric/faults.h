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

// Raises the error of a recorded fault, if any, and clears the flags.
inline void CheckFpuFaults()
{
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0) [[likely]]
        return;
    ClearFpuFaults();
    if (raised & FE_INVALID)
        throw EInvalidOp();
    if (raised & FE_DIVBYZERO)
        throw EZeroDivide();
    throw EOverflow();
}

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

// Raises the error of a recorded fault, if any, and clears the flags.
inline void CheckFpuFaults()
{
    const unsigned raised = SoftFaults();
    if (raised == 0) [[likely]]
        return;
    ClearFpuFaults();
    if (raised & kSoftInvalid)
        throw EInvalidOp();
    if (raised & kSoftZeroDivide)
        throw EZeroDivide();
    throw EOverflow();
}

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

}  // namespace numeric
