// Every floating-point flag a caller can leave behind, raised by real
// arithmetic: the SSE unit's (doubles), the x87 unit's (long doubles on
// x86-64) and the model's own (its extended type: the x87 unit natively, the
// software type's flags otherwise). A computation must give the figures of
// clean flags, raise no error, and leave these flags as it found them.
#pragma once

#include "numeric/extended.h"
#include "numeric/faults.h"

#include <gtest/gtest.h>

#include <cfloat>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace skycalc_test {

inline constexpr unsigned kEveryModelFault =
    numeric::kFaultInvalid | numeric::kFaultZeroDivide | numeric::kFaultOverflow;

#if defined(__x86_64__)
// The exception flags of the SSE unit (MXCSR): invalid, denormal, zero divide,
// overflow, underflow, inexact.
inline unsigned SseFlags() { return _mm_getcsr() & 0x3Fu; }
inline constexpr unsigned kSseFaults = 0x01u | 0x04u | 0x08u;
#endif

// Raises them all; a failed assertion says which could not be raised.
inline void RaiseEveryFlag()
{
    // Doubles: overflow, invalid, division by zero.
    volatile double big = 1e308;
    volatile double zero = 0.0;
    volatile double one = 1.0;
    volatile double result = big * 10;
    result = zero / zero;
    result = one / zero;
    // Long doubles: the x87 unit on x86-64, whichever type the model uses.
    volatile long double bigX = LDBL_MAX;
    volatile long double zeroX = 0.0L;
    volatile long double oneX = 1.0L;
    volatile long double resultX = bigX * 2;
    resultX = zeroX / zeroX;
    resultX = oneX / zeroX;
    // The model's own arithmetic, where its faults are read.
    const numeric::Extended modelZero = static_cast<double>(zero);
    const numeric::Extended modelBig = static_cast<double>(big);
    volatile double stored = static_cast<double>(numeric::Extended(static_cast<double>(one)) / modelZero);
    stored = static_cast<double>(modelZero / modelZero);
    stored = static_cast<double>(modelBig * modelBig * modelBig * modelBig * modelBig * modelBig * modelBig * modelBig *
                                 modelBig * modelBig * modelBig * modelBig * modelBig * modelBig * modelBig * modelBig *
                                 modelBig);
    (void)result;
    (void)resultX;
    (void)stored;
    ASSERT_EQ(numeric::RecordedFaults(), kEveryModelFault);
#if defined(__x86_64__)
    ASSERT_EQ(SseFlags() & kSseFaults, kSseFaults);
#endif
}

// What the caller finds after a computation: its flags as it left them.
inline void ExpectEveryFlagKept()
{
    EXPECT_EQ(numeric::RecordedFaults(), kEveryModelFault);
#if defined(__x86_64__)
    EXPECT_EQ(SseFlags() & kSseFaults, kSseFaults);
#endif
}

// Clears them all again.
inline void ClearEveryFlag()
{
    numeric::ClearModelFaults();
#if defined(__x86_64__)
    _mm_setcsr(_mm_getcsr() & ~0x3Fu);
    asm volatile("fnclex");
#endif
}

}  // namespace skycalc_test
