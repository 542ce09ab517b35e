// A double's shortest digits in integers (the WebAssembly build's way), held
// against the standard library's std::to_chars on millions of doubles and
// against the exact computation with GMP and MPFR: the same digits, always.
#include "numeric/double_text.h"
#include "numeric/shortest_digits.h"
#include "operands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace numeric_test {
namespace {

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The integer digits as the other two ways give them: d1 d2 ... and the
// power of ten of the first.
numeric::ScientificDigits Scientific(const numeric::ShortestDecimal64& d)
{
    numeric::ScientificDigits out;
    out.digits = std::to_string(d.digits);
    out.exponent = d.exponent + static_cast<int>(out.digits.size()) - 1;
    return out;
}

// The reference: the standard library's digits where it has them, else the
// exact computation.
numeric::ScientificDigits Expected(double value)
{
#if SKYCALC_FLOAT_CHARCONV
    return numeric::ShortestScientific(value);
#else
    return numeric::detail::ShortestScientificComputed(value);
#endif
}

::testing::AssertionResult SameDigits(double value, const numeric::ScientificDigits& expected)
{
    const numeric::ShortestDecimal64 got = numeric::ShortestDecimalOf(value);
    const numeric::ScientificDigits scientific = Scientific(got);
    if (got.digits % 10 == 0)
        return ::testing::AssertionFailure() << std::hexfloat << value << ": trailing zero in " << got.digits;
    if (scientific.digits != expected.digits || scientific.exponent != expected.exponent)
        return ::testing::AssertionFailure()
               << std::hexfloat << value << ": " << scientific.digits << "e" << scientific.exponent << ", expected "
               << expected.digits << "e" << expected.exponent;
    return ::testing::AssertionSuccess();
}

// Each binary exponent (each picks its own power of five) with the
// significands where the interval is lopsided (a power of two), tight (all
// ones), smallest and largest, and a few random ones.
std::vector<double> EveryExponent()
{
    std::vector<double> values;
    Random r(71);
    const std::uint64_t fractions[] = {0, 1, 2, 3, 0x8000000000000u, 0xFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFEu};
    for (std::uint64_t biased = 0; biased < 0x7FF; ++biased) {
        for (const std::uint64_t fraction : fractions)
            values.push_back(FromBits((biased << 52) | fraction));
        for (int k = 0; k < 6; ++k)
            values.push_back(FromBits((biased << 52) | (r.Next() >> 12)));
    }
    values.erase(values.begin());  // zero
    return values;
}

// Doubles whose exact value has few decimal digits, or lies on the
// interval's ends: small integers, and small integers times powers of ten and
// of two, where the digits dropped are all zeros, or exactly a half.
std::vector<double> FewDigits()
{
    std::vector<double> values = {5e-324,
                                  1e-323,
                                  2.2250738585072014e-308,
                                  2.2250738585072009e-308,
                                  1.7976931348623157e308,
                                  9007199254740991.0,
                                  9007199254740992.0,
                                  9007199254740994.0,
                                  18014398509481988.0,
                                  1e21,
                                  1e22,
                                  1e23,
                                  8.41e21,
                                  5e22,
                                  0.1,
                                  0.2,
                                  0.3,
                                  1.0 / 3,
                                  2.0 / 3,
                                  4.35,
                                  0.07685249317383106};
    for (int m = 1; m <= 2000; ++m) {
        for (int k = -25; k <= 25; ++k) {
            values.push_back(m * std::pow(10.0, k));
            values.push_back(std::ldexp(static_cast<double>(m), k * 40));
        }
    }
    for (std::uint64_t m = (std::uint64_t{1} << 53) - 300; m < (std::uint64_t{1} << 53) + 300; ++m) {
        values.push_back(static_cast<double>(m));
        values.push_back(static_cast<double>(m) * 1024.0);
    }
    return values;
}

TEST(ShortestDigitsInIntegers, AsTheStandardLibraryAtEveryExponentAndWhereDigitsEndInZerosOrHalves)
{
    for (const std::vector<double>& values : {EveryExponent(), FewDigits()}) {
        for (const double value : values) {
            if (std::isfinite(value) && value > 0) {
                ASSERT_TRUE(SameDigits(value, Expected(value)));
            }
        }
    }
}

TEST(ShortestDigitsInIntegers, AsTheStandardLibraryOnRandomDoubles)
{
    Random r(73);
    for (int k = 0; k < 3000000; ++k) {
        const double value = FromBits(r.Next() >> 1);
        if (std::isfinite(value) && value > 0) {
            ASSERT_TRUE(SameDigits(value, Expected(value)));
        }
    }
    // The model's figures lie near one: random doubles there too.
    for (int k = 0; k < 1000000; ++k) {
        const double value = FromBits((std::uint64_t{1023 - 30 + r.Below(60)} << 52) | (r.Next() >> 12));
        ASSERT_TRUE(SameDigits(value, Expected(value)));
    }
}

TEST(ShortestDigitsInIntegers, AsTheExactComputation)
{
    std::vector<double> values = EveryExponent();
    Random r(79);
    for (int k = 0; k < 20000; ++k)
        values.push_back(FromBits(r.Next() >> 1));
    for (std::size_t k = 0; k < values.size(); k += 3) {
        const double value = values[k];
        if (std::isfinite(value) && value > 0) {
            ASSERT_TRUE(SameDigits(value, numeric::detail::ShortestScientificComputed(value)));
        }
    }
}

}  // namespace
}  // namespace numeric_test
