// Floating-point fault checks for the extended arithmetic.
//
// The model computes in Extended and rounds to double where it stores a
// value. Invalid operations, division by zero and overflow must stop the click
// with the matching error; underflow and inexact results pass silently. The
// x87 type records those faults in the x87 unit's status word, the software
// type in its own per-thread flags: a computation starts with the flags clear
// (atmosphere/session/computation.h, the one place outside numeric/ that
// clears or keeps them), and every store checks them. Both kinds of flags
// belong to the thread that computes.
#pragma once

#include "numeric/errors.h"
#include "numeric/extended.h"

#include <cstdint>

namespace numeric {

#if SKYCALC_NATIVE_EXTENDED

// Every operation of the model has an extended operand, so all of its
// arithmetic is done by the x87 unit, and Exp and Ln raise their faults there
// too: its status word holds the model's faults, as the software type's flags
// do. Arithmetic on doubles (the SSE unit's: comparisons of stored values, the
// number text) is not the model's; the software path does not see it either.
//
// The status word is read and cleared by single instructions, which cost a
// fraction of the C library's fetestexcept and feclearexcept (those also read
// or rewrite the SSE unit's MXCSR, and feclearexcept the whole x87
// environment). The instructions name every x87 register as clobbered, as a
// call does: no extended value is kept on the x87 stack across them, so no
// operation written before a check is left for after it, nor moved before it
// from after.
namespace detail {

// The exception flags of the status word: invalid operation, denormal
// operand, division by zero, overflow, underflow, inexact result.
constexpr unsigned kX87Invalid = 0x01;
constexpr unsigned kX87ZeroDivide = 0x04;
constexpr unsigned kX87Overflow = 0x08;
constexpr unsigned kX87Flags = 0x3F;

inline unsigned X87StatusWord()
{
    std::uint16_t status;
    asm volatile("fnstsw %0"
                 : "=a"(status)
                 :
                 : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    return status;
}

// Sets the exception flags of the status word to `flags`, the rest of the
// x87 environment as it was.
inline void SetX87Flags(unsigned flags)
{
    struct {
        std::uint16_t control, unused, status, rest[11];
    } environment;
    static_assert(sizeof environment == 28, "the environment fnstenv stores");
    asm volatile("fnstenv %0"
                 : "=m"(environment)
                 :
                 : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    environment.status = static_cast<std::uint16_t>((environment.status & ~kX87Flags) | flags);
    asm volatile("fldenv %0"
                 :
                 : "m"(environment)
                 : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

}  // namespace detail

// Clears the model's fault flags, here the x87 unit's exception flags
// (underflow and inexact too: nothing reads them).
inline void ClearModelFaults()
{
    asm volatile("fnclex" : : : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

// The faults recorded since the flags were last cleared, as kFault* bits.
inline unsigned RecordedFaults()
{
    const unsigned raised =
        detail::X87StatusWord() & (detail::kX87Invalid | detail::kX87ZeroDivide | detail::kX87Overflow);
    if (raised == 0) [[likely]]
        return 0;
    return ((raised & detail::kX87Invalid) ? kFaultInvalid : 0u) |
           ((raised & detail::kX87ZeroDivide) ? kFaultZeroDivide : 0u) |
           ((raised & detail::kX87Overflow) ? kFaultOverflow : 0u);
}

inline void CheckModelFaults();  // below, for both kinds of flags

// Rounds an extended value to the double it is stored as, raising the fault
// of anything computed since the last check (overflow of the rounding itself
// included).
inline double Store(Extended value)
{
    // The volatile store makes the rounding happen before the flags are read.
    volatile double stored = static_cast<double>(value);
    CheckModelFaults();
    return stored;
}

// For its life, the model's fault flags as they were at its start: whatever
// computes meanwhile (MPFR here, the toolkit or another computation outside
// numeric/ through atmosphere/session/computation.h) leaves them as it found
// them. The x87 unit's exception flags are put back when they changed.
class ModelFaultsKept {
public:
    ModelFaultsKept() : saved_(detail::X87StatusWord() & detail::kX87Flags) {}
    ~ModelFaultsKept()
    {
        if ((detail::X87StatusWord() & detail::kX87Flags) != saved_)
            detail::SetX87Flags(saved_);
    }
    ModelFaultsKept(const ModelFaultsKept&) = delete;
    ModelFaultsKept& operator=(const ModelFaultsKept&) = delete;

private:
    unsigned saved_;
};

#else

// Clears the model's fault flags, here the software type's own.
inline void ClearModelFaults() { SetSoftFaults(0); }

// The faults recorded since the flags were last cleared.
inline unsigned RecordedFaults() { return SoftFaults(); }

inline void CheckModelFaults();  // below, for both kinds of flags

// Rounds an extended value to the double it is stored as, raising the fault
// of anything computed since the last check (overflow of the rounding itself
// included).
inline double Store(Extended value)
{
    const double stored = static_cast<double>(value);
    CheckModelFaults();
    return stored;
}

// For its life, the model's fault flags as they were at its start (see the
// x87 kind above).
class ModelFaultsKept {
public:
    ModelFaultsKept() : saved_(SoftFaults()) {}
    ~ModelFaultsKept() { SetSoftFaults(saved_); }
    ModelFaultsKept(const ModelFaultsKept&) = delete;
    ModelFaultsKept& operator=(const ModelFaultsKept&) = delete;

private:
    unsigned saved_;
};

#endif

// Raises the error of a recorded fault, if any, and clears the flags: an
// invalid operation before a division by zero before an overflow.
inline void CheckModelFaults()
{
    const unsigned raised = RecordedFaults();
    if (raised == 0) [[likely]]
        return;
    ClearModelFaults();
    if (raised & kFaultInvalid)
        throw EInvalidOp();
    if (raised & kFaultZeroDivide)
        throw EZeroDivide();
    throw EOverflow();
}

}  // namespace numeric
