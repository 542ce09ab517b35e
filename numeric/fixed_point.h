// 128-bit fixed-point arithmetic for the fast Exp and Ln: integers only, so
// the same bits on every processor and no floating-point flag raised.
#pragma once

#include "numeric/exp_ln_tables.h"
#include "numeric/soft_extended.h"

#include <cstdint>

namespace numeric::detail {

// The high 128 bits of the 256-bit product a b, less 0 to 2 units: the
// product of the low halves and the carries of the middle ones are dropped.
// The three 64-bit products as the extended type makes them (soft::Product:
// no library call in WebAssembly).
constexpr u128 MulHigh(u128 a, u128 b)
{
    const auto ah = static_cast<std::uint64_t>(a >> 64);
    const auto al = static_cast<std::uint64_t>(a);
    const auto bh = static_cast<std::uint64_t>(b >> 64);
    const auto bl = static_cast<std::uint64_t>(b);
    return soft::ToU128(soft::Product(ah, bh)) + soft::Product(ah, bl).high + soft::Product(al, bh).high;
}

// The same for a signed a: -MulHigh(|a|, b) for a negative one, so the
// error is at most 2 units either way.
constexpr i128 MulHigh(i128 a, u128 b)
{
    const u128 magnitude = MulHigh(a < 0 ? u128{0} - static_cast<u128>(a) : static_cast<u128>(a), b);
    return a < 0 ? -static_cast<i128>(magnitude) : static_cast<i128>(magnitude);
}

}  // namespace numeric::detail
