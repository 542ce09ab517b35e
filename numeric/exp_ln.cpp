// What Exp and Ln share beyond their own files: the argument observer, the
// NaN rule and the processor's fault flags.
#include "numeric/exp_ln.h"

#include <cfenv>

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
        faults |= kSoftInvalid;
    x.significand |= kQuietBit;
    return x;
}

// Raised as the C library's expl and logl raise them. The fast path computes
// with integers and MPFR's own flags are put back, so nothing else reaches
// the processor's flags.
void RaiseProcessorFaults(unsigned faults)
{
    int raise = 0;
    if (faults & kSoftInvalid)
        raise |= FE_INVALID;
    if (faults & kSoftZeroDivide)
        raise |= FE_DIVBYZERO;
    if (faults & kSoftOverflow)
        raise |= FE_OVERFLOW;
    std::feraiseexcept(raise);
}

}  // namespace detail
}  // namespace numeric
