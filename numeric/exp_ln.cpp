// Exp and Ln of both kinds of the extended type: the functions on the fields,
// their faults delivered where each kind keeps them.
#include "numeric/exp_ln.h"

#include <atomic>
#include <cfenv>

namespace numeric {
namespace {

std::atomic<ArgumentObserver> gObserver{nullptr};

template <ExtendedBits (*F)(ExtendedBits, unsigned&)>
ExtendedBits Evaluate(ElementaryFunction function, ExtendedBits x, unsigned& faults)
{
    if (const ArgumentObserver observer = gObserver.load(std::memory_order_relaxed)) [[unlikely]]
        observer(function, x);
    return F(x, faults);
}

// A result's faults, if any, added to the software type's flags: no fault,
// no access to them.
SoftExtended WithSoftFaults(ExtendedBits r, unsigned faults)
{
    if (faults != 0) [[unlikely]]
        soft::Record(faults);
    return SoftFromBits(r);
}

}  // namespace

void ObserveArguments(ArgumentObserver observer) { gObserver.store(observer, std::memory_order_relaxed); }

namespace detail {

ExtendedBits QuietNaN(ExtendedBits x, unsigned& faults)
{
    constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
    if ((x.significand & kQuietBit) == 0)
        faults |= kSoftInvalid;
    x.significand |= kQuietBit;
    return x;
}

}  // namespace detail

SoftExtended Exp(SoftExtended x)
{
    unsigned faults = 0;
    const ExtendedBits r = Evaluate<detail::ExpBits>(ElementaryFunction::Exp, BitsOf(x), faults);
    return WithSoftFaults(r, faults);
}

SoftExtended Ln(SoftExtended x)
{
    unsigned faults = 0;
    const ExtendedBits r = Evaluate<detail::LnBits>(ElementaryFunction::Ln, BitsOf(x), faults);
    return WithSoftFaults(r, faults);
}

#if SKYCALC_NATIVE_EXTENDED
namespace {

// A result's faults, if any, raised in the processor's flags as the C
// library's expl and logl raise them. The fast path computes with integers
// and MPFR's own flags are put back, so nothing else reaches them.
long double WithProcessorFaults(ExtendedBits r, unsigned faults)
{
    if (faults != 0) [[unlikely]] {
        int raise = 0;
        if (faults & kSoftInvalid)
            raise |= FE_INVALID;
        if (faults & kSoftZeroDivide)
            raise |= FE_DIVBYZERO;
        if (faults & kSoftOverflow)
            raise |= FE_OVERFLOW;
        std::feraiseexcept(raise);
    }
    return ExtendedFromBits(r);
}

}  // namespace

long double Exp(long double x)
{
    unsigned faults = 0;
    const ExtendedBits r = Evaluate<detail::ExpBits>(ElementaryFunction::Exp, BitsOf(x), faults);
    return WithProcessorFaults(r, faults);
}

long double Ln(long double x)
{
    unsigned faults = 0;
    const ExtendedBits r = Evaluate<detail::LnBits>(ElementaryFunction::Ln, BitsOf(x), faults);
    return WithProcessorFaults(r, faults);
}
#endif

}  // namespace numeric
