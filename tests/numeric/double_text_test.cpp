// A double's shortest digits and a double read from its text, computed with
// GMP and MPFR (the WebAssembly build's way, whose C++ library has no
// floating-point std::to_chars nor std::from_chars), held against the
// standard library's: the same digits, the same texts, the same doubles.
#include "numeric/double_text.h"
#include "numeric/numtext.h"
#include "operands.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#ifndef MPFR_USE_INTMAX_T
#define MPFR_USE_INTMAX_T 1
#endif
#include <mpfr.h>

namespace numeric_test {
namespace {

using numeric::ReadDecimal;
using numeric::ShortestScientific;
using numeric::detail::ReadDecimalComputed;
using numeric::detail::ShortestScientificComputed;

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Doubles where shortest digits go wrong: both ends of the range, every power
// of two (the interval that reads back is lopsided there), powers of ten,
// integers beyond 2^53, and random bit patterns.
std::vector<double> Doubles()
{
    std::vector<double> values = {FromBits(1),
                                  FromBits(2),
                                  FromBits(0x000FFFFFFFFFFFFFu),
                                  FromBits(0x0010000000000000u),
                                  std::numeric_limits<double>::max(),
                                  0.1,
                                  0.3,
                                  1.0 / 3,
                                  123456789012345680000.0,
                                  9007199254740993.0,
                                  5e-324,
                                  1e23,
                                  8.41e21,
                                  2.2250738585072011e-308};
    for (int k = -1074; k <= 1023; ++k)
        values.push_back(std::ldexp(1.0, k));
    for (int k = -323; k <= 308; ++k)
        values.push_back(std::pow(10.0, k));
    Random r(41);
    for (int k = 0; k < 8000; ++k) {
        const double value = FromBits(r.Next() & 0x7FFFFFFFFFFFFFFFu);
        if (std::isfinite(value) && value != 0)
            values.push_back(value);
    }
    return values;
}

TEST(DoubleText, ShortestDigitsAsTheStandardLibrary)
{
    for (const double magnitude : Doubles()) {
        for (const double value : {magnitude, -magnitude}) {
            const numeric::ScientificDigits expected = ShortestScientific(value);
            const numeric::ScientificDigits computed = ShortestScientificComputed(value);
            ASSERT_EQ(computed.digits, expected.digits) << std::hexfloat << value;
            ASSERT_EQ(computed.exponent, expected.exponent) << std::hexfloat << value;
            ASSERT_EQ(computed.negative, expected.negative) << std::hexfloat << value;
            // The whole text, plain or scientific, as std::to_chars writes it.
            ASSERT_EQ(numeric::detail::ShortestTextOfDigits(value), numeric::ShortestText(value))
                << std::hexfloat << value;
        }
    }
}

TEST(DoubleText, TextsOfZeroInfinityAndNaN)
{
    const double special[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const double value : special)
        EXPECT_EQ(numeric::detail::ShortestTextOfDigits(value), numeric::ShortestText(value));
}

// Both ways read `text` alike: the same double to the bit, or nothing.
void ExpectSameReading(const std::string& text)
{
    const std::optional<double> expected = ReadDecimal(text);
    const std::optional<double> computed = ReadDecimalComputed(text);
    ASSERT_EQ(computed.has_value(), expected.has_value()) << text;
    if (expected) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*computed), std::bit_cast<std::uint64_t>(*expected)) << text;
    }
}

TEST(DoubleText, ReadsTheFormsAndLimitsAsTheStandardLibrary)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"0e999999999999", 0.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1E3", 1000.0},
        {"1e+3", 1000.0},
        {"-2.5e-3", -0.0025},
        {"000123.4500", 123.45},
        {"4.9406564584124654e-324", 5e-324},
        {"2.4703282292062328e-324", 5e-324},        // just above half the least subnormal
        {"2.4703282292062327e-324", std::nullopt},  // just below: a nonzero value read as zero
        {"1e-400", std::nullopt},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1.7976931348623159e308", std::nullopt},  // rounds to infinity
        {"1e400", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+1", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 ", std::nullopt},
        {"1,5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> computed = ReadDecimalComputed(c.text);
        ASSERT_EQ(computed.has_value(), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*computed), std::bit_cast<std::uint64_t>(*c.value)) << c.text;
        }
        ExpectSameReading(c.text);
    }
}

// The exact decimal text of the point halfway between `value` and the next
// double up: where reading must round halves to even.
std::string HalfwayText(double value)
{
    MPFR_DECL_INIT(halfway, 54);
    mpfr_set_d(halfway, value, MPFR_RNDN);
    mpfr_nextabove(halfway);
    mpfr_exp_t exponent = 0;
    char* digits = mpfr_get_str(nullptr, &exponent, 10, 800, halfway, MPFR_RNDN);
    std::string text = std::string("0.") + digits + "e" + std::to_string(exponent);
    mpfr_free_str(digits);
    return text;
}

TEST(DoubleText, ReadsShortestHalfwayAndLongTextsAsTheStandardLibrary)
{
    Random r(43);
    std::vector<double> values = Doubles();
    for (std::size_t k = 0; k < values.size(); k += 7) {
        const double value = values[k];
        ExpectSameReading(numeric::ShortestText(value));
        ExpectSameReading(numeric::ShortestText(-value));
        if (value < std::numeric_limits<double>::max())
            ExpectSameReading(HalfwayText(value));
        // Twenty random digits at a random scale: most fall between doubles.
        std::string text;
        for (int d = 0; d < 20; ++d)
            text += static_cast<char>('0' + r.Below(10));
        text += 'e' + std::to_string(static_cast<int>(r.Below(660)) - 345);
        ExpectSameReading(text);
    }
}

}  // namespace
}  // namespace numeric_test
