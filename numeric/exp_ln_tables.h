// The constants and tables of the fast Exp and Ln, as 128-bit fixed-point
// integers. Their values are made with MPFR by tests/numeric/exp_ln_data.cpp
// (see its head for the command) into exp_ln_tables.cpp, and checked against
// MPFR again by the numeric tests.
#pragma once

#include <cstdint>

namespace numeric::detail {

using u128 = unsigned __int128;
using i128 = __int128;

// exp: x = N ln2/4096 + r with 0 <= r < ln2/4096, N = 4096 e + 64 j1 + j2.
// 2^(j1/64) and 2^(j2/4096), j = 0..63, times 2^127, rounded to nearest.
extern const u128 kExp2Coarse[64];
extern const u128 kExp2Fine[64];
// ln2/4096 times 2^113: the integer part, then the next 64 bits.
extern const u128 kLn2Over4096High;
extern const std::uint64_t kLn2Over4096Low;
// 4096/ln2 times 2^50, rounded: N estimated from the top bits of x.
extern const std::int64_t kInverseLn2Over4096;

// ln: x = 2^k y with y in [1/sqrt2, sqrt2), then y c1 c2 = 1 + t with short
// reciprocals c1 and c2 that make the products exact:
//   coarse i = round(256 y), 181..362:    c1 = C / 2^16, C = round(2^24 / i)
//   fine   i = round(2^14 (y c1 - 1)), -46..46: c2 = C / 2^24, C = round(2^38 / (2^14 + i))
// and minusLn = -ln(c) times 2^127, rounded to nearest.
struct LnStep {
    std::uint32_t reciprocal;
    i128 minusLn;
};
inline constexpr int kLnCoarseFirst = 181;
inline constexpr int kLnCoarseLast = 362;
inline constexpr int kLnFineLimit = 46;
extern const LnStep kLnCoarse[kLnCoarseLast - kLnCoarseFirst + 1];
extern const LnStep kLnFine[2 * kLnFineLimit + 1];
// ln2 times 2^127, rounded to nearest.
extern const u128 kLn2;

}  // namespace numeric::detail
