// What Exp and Ln share beyond their own files: the argument observer, the
// NaN rule and the processor's fault flags.
#include "numeric/exp_ln.h"

#include <cfloat>

namespace numeric {

void ObserveArguments(ArgumentObserver observer)
{
    detail::gArgumentObserver.store(observer, std::memory_order_relaxed);
}

namespace detail {

std::atomic<ArgumentObserver> gArgumentObserver{nullptr};

ExtendedBits QuietNaN(ExtendedBits x, unsigned& faults)
{
    constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
    if ((x.significand & kQuietBit) == 0)
        faults |= kFaultInvalid;
    x.significand |= kQuietBit;
    return x;
}

// Raised by x87 operations that raise them, so that they land in the x87
// status word, where the model's faults are read (the C library's
// feraiseexcept raises an invalid operation and a division by zero on the
// SSE unit). The fast path computes with integers and MPFR's own flags are
// put back, so nothing else reaches the processor's flags.
void RaiseProcessorFaults(unsigned faults)
{
    volatile long double zero = 0.0L;
    volatile long double one = 1.0L;
    volatile long double largest = LDBL_MAX;
    [[maybe_unused]] volatile long double result;
    if (faults & kFaultInvalid)
        result = zero / zero;
    if (faults & kFaultZeroDivide)
        result = one / zero;
    if (faults & kFaultOverflow)
        result = largest * largest;
}

}  // namespace detail
}  // namespace numeric
