#include "numeric/soft_extended.h"

namespace numeric {

// Each operation called in one function, its usual path first (finite
// normal operands, a normal result), with nothing of 128-bit arithmetic:
// WebAssembly makes each 128-bit product and variable shift a library call
// with its result in memory, and the memory would be set up at every call.
// The rare paths are functions of their own. Everything the usual paths call
// is inlined, whatever the callers' optimisation (the browser's module is
// compiled for size, but for the arithmetic).

[[gnu::noinline]] SoftExtended SoftExtended::RoundOutOfLine(bool negative, int e, soft::u128 s, bool sticky)
{
    return Round(negative, e, s, sticky);
}
[[gnu::noinline]] SoftExtended SoftExtended::AddRest(SoftExtended a, SoftExtended b, bool subtract)
{
    return Add(a, b, subtract);
}
[[gnu::noinline]] SoftExtended SoftExtended::MultiplyRest(SoftExtended a, SoftExtended b) { return Multiply(a, b); }
[[gnu::noinline]] SoftExtended SoftExtended::DivideRest(SoftExtended a, SoftExtended b) { return Divide(a, b); }

[[gnu::flatten]] SoftExtended SoftExtended::AddOutOfLine(std::uint64_t sa, unsigned ea, std::uint64_t sb, unsigned eb,
                                                         bool subtract)
{
    const SoftExtended a = OfFields(sa, ea), b = OfFields(sb, eb);
    if (a.IsOrdinary() && b.IsOrdinary())
        return Sum(a, subtract ? -b : b);
    return AddRest(a, b, subtract);
}
[[gnu::flatten]] SoftExtended SoftExtended::MultiplyOutOfLine(std::uint64_t sa, unsigned ea, std::uint64_t sb,
                                                              unsigned eb)
{
    const SoftExtended a = OfFields(sa, ea), b = OfFields(sb, eb);
    if (a.IsOrdinary() && b.IsOrdinary())
        return OrdinaryProduct(a, b);
    return MultiplyRest(a, b);
}
[[gnu::flatten]] SoftExtended SoftExtended::DivideOutOfLine(std::uint64_t sa, unsigned ea, std::uint64_t sb,
                                                            unsigned eb)
{
    const SoftExtended a = OfFields(sa, ea), b = OfFields(sb, eb);
    if (a.IsOrdinary() && b.IsOrdinary())
        return Quotient(a, b);
    return DivideRest(a, b);
}
[[gnu::flatten]] int SoftExtended::CompareOutOfLine(std::uint64_t sa, unsigned ea, std::uint64_t sb, unsigned eb,
                                                    bool signalling)
{
    return Compare(OfFields(sa, ea), OfFields(sb, eb), signalling);
}
[[gnu::flatten]] SoftExtended SoftExtended::FromDoubleOutOfLine(double value) { return FromDouble(value); }
[[gnu::flatten]] SoftExtended SoftExtended::FromLongDoubleOutOfLine(long double value) { return FromLongDouble(value); }
[[gnu::flatten]] double SoftExtended::ToDoubleOutOfLine(std::uint64_t x, unsigned ex)
{
    return OfFields(x, ex).ToDouble();
}
[[gnu::flatten]] SoftExtended SoftExtended::SqrtOutOfLine(std::uint64_t x, unsigned ex)
{
    return SquareRootOf(OfFields(x, ex));
}

}  // namespace numeric
