// What the tests and the benchmark may see of Exp and Ln (declared in
// extended.h): the fast path's approximations, how often MPFR had to decide,
// and the arguments the model asks for; and what both kinds of the type do
// around the functions on the fields.
//
// Exp and Ln are correctly rounded (to nearest, halves to even, gradual
// underflow). A fast path of 128-bit integer arithmetic, the same bits on
// every processor and no floating-point flag raised, approximates the result
// within a proven bound and rounds it when no rounding boundary lies within
// that bound; only then (about one argument in 10^8) does MPFR decide.
#pragma once

#include "numeric/correct_rounding.h"
#include "numeric/extended.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace numeric {

enum class ElementaryFunction { Exp, Ln };

// Called with every argument of Exp and Ln, on the calling thread, while set;
// nullptr stops it. For collecting the arguments the model meets.
using ArgumentObserver = void (*)(ElementaryFunction, ExtendedBits);
void ObserveArguments(ArgumentObserver observer);

// How many results Exp and Ln have left to MPFR since the program started,
// in every thread.
std::uint64_t MpfrDecisions();

namespace detail {

// The fast path's approximation, where it is the one that decides: for Exp a
// finite argument of magnitude from 2^-66 to below 12000, for Ln a finite
// positive one other than 1. Nothing elsewhere.
std::optional<Approximation> ExpApproximation(ExtendedBits x);
std::optional<Approximation> LnApproximation(ExtendedBits x);

// A NaN argument's result: its quiet form; a signalling one is an invalid
// operation.
ExtendedBits QuietNaN(ExtendedBits x, unsigned& faults);

// What every Exp and Ln does around the function on the fields, F (with its
// faults, kFault*, added to `faults`): the observer sees the argument, and the
// faults go where the argument's kind keeps them, the software type's flags
// or the processor's, and are touched only when there is one. Inline, so that
// F's faults stay in a register.
extern std::atomic<ArgumentObserver> gArgumentObserver;
void RaiseProcessorFaults(unsigned faults);

template <ExtendedBits (*F)(ExtendedBits, unsigned&), class T>
inline T Evaluate(ElementaryFunction function, T x)
{
    const ExtendedBits bits = BitsOf(x);
    if (const ArgumentObserver observer = gArgumentObserver.load(std::memory_order_relaxed)) [[unlikely]]
        observer(function, bits);
    unsigned faults = 0;
    const ExtendedBits r = F(bits, faults);
    if constexpr (std::is_same_v<T, SoftExtended>) {
        if (faults != 0) [[unlikely]]
            soft::Record(faults);
        return SoftFromBits(r);
    } else {
        if (faults != 0) [[unlikely]]
            RaiseProcessorFaults(faults);
        return ExtendedFromBits(r);
    }
}

}  // namespace detail
}  // namespace numeric
