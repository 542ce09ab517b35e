// Number text and text-to-number conversion, in both decimal marks.
#include "numeric/errors.h"
#include "numeric/extended.h"
#include "numeric/numtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <limits>
#include <string>

using numeric::Extended;
using numeric::ExtendedFromBits;
using numeric::FloatToStr;
using numeric::FormatGeneral;
using numeric::kExtendedBias;
using numeric::kExtendedMaxBiased;
using numeric::StrToFloat;

namespace {

// Both limits come from bit patterns, so neither depends on how a decimal literal is rounded.
// kLargest is a value to print in one table and an expected result of reading in another.
const Extended kLargest = ExtendedFromBits(numeric::kLargestBits);
const Extended kSmallestSubnormal = ExtendedFromBits(numeric::kSmallestSubnormalBits);

struct FormatCase {
    Extended value;
    const char* text;
};

TEST(NumberText, GeneralFormatAt15Digits)
{
    // Plain decimal lasts from 0.00001 up to fifteen integer digits: 999999999999999 prints in
    // full, while 1e15 becomes 1E15. Trailing zeros are dropped and minus zero loses its sign.
    // 9999999999999995 is a tie at fifteen digits; going to even carries through all the nines and
    // gives 1E16.
    const FormatCase cases[] = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {1.0L, "1"},
        {-273.15L, "-273.15"},
        {Extended(10000.0L) / 9.0L, "1111.11111111111"},
        {static_cast<double>(Extended(10000.0L) / 9.0L), "1111.11111111111"},
        {0.00001L, "0.00001"},
        {0.000012345L, "0.000012345"},
        {0.0000099999L, "9.9999E-6"},
        {1.2345e-6L, "1.2345E-6"},
        {100000000000000.0L, "100000000000000"},
        {999999999999999.0L, "999999999999999"},
        {1e15L, "1E15"},
        {9999999999999995.0L, "1E16"},
        {1.5e20L, "1.5E20"},
        {2.9993266043e-29L, "2.9993266043E-29"},
        {-1.5e-300L, "-1.5E-300"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {0.1L, "0.1"},
        {static_cast<double>(0.1L), "0.1"},
        {Extended(2.0L) / 3.0L, "0.666666666666667"},
        {0.30403275771278186L, "0.304032757712782"},
        {299462945.587181L, "299462945.587181"},
        {kLargest, "1.18973149535723E4932"},
        {kSmallestSubnormal, "3.64519953188247E-4951"},
    };
    // The cast serves the failure message alone; the comparison uses the extended value.
    for (const FormatCase& c : cases)
        EXPECT_EQ(FloatToStr(c.value, '.'), c.text) << static_cast<double>(c.value);
}

TEST(NumberText, RoundsTheExtendedValueNotItsDouble)
{
    // Values a hair either side of a 15-digit tie: rounding them to double
    // first would land on the same double for both.
    const Extended tie = 0.1234567890123445L;
    // Near 0.12 neighbouring doubles lie about 1.4e-17 apart and extended values about 6.8e-21, so
    // a shift of 1e-19 survives in extended and vanishes in double. This check proves that premise
    // before the next two lines rely on it.
    EXPECT_EQ(static_cast<double>(tie - 1e-19L), static_cast<double>(tie + 1e-19L));
    EXPECT_EQ(FloatToStr(tie - 1e-19L, '.'), "0.123456789012344");
    EXPECT_EQ(FloatToStr(tie + 1e-19L, '.'), "0.123456789012345");
}

TEST(NumberText, DecimalSeparatorIsPassedIn)
{
    EXPECT_EQ(FloatToStr(-273.15L, ','), "-273,15");
    EXPECT_EQ(FloatToStr(2.9993266043e-29L, ','), "2,9993266043E-29");
    EXPECT_EQ(FloatToStr(0.00001L, ','), "0,00001");
    EXPECT_EQ(FloatToStr(42.0L, ','), "42");
}

TEST(NumberText, LowerPrecisionMovesTheExponentThreshold)
{
    // Eleven integer digits exceed a precision of ten, so the exponent form is used; the rounded
    // digits 1234567890 then lose their final zero.
    EXPECT_EQ(FormatGeneral(12345678901.0L, 10, '.'), "1.23456789E10");
    EXPECT_EQ(FormatGeneral(12345678901.0L, 6, '.'), "1.23457E10");
    EXPECT_EQ(FormatGeneral(2.9993266043e-29L, 5, '.'), "2.9993E-29");
    EXPECT_EQ(FormatGeneral(0.125L, 2, '.'), "0.12");  // exact ties go to even
    EXPECT_EQ(FormatGeneral(0.375L, 2, '.'), "0.38");
    // Rounding to four digits carries into a fourth integer digit, which a precision of four still
    // writes without an exponent.
    EXPECT_EQ(FormatGeneral(999.96L, 4, '.'), "1000");
}

TEST(NumberText, NonFiniteValues)
{
    // Under the largest exponent, the integer bit alone means infinity. Setting the bit below it
    // as well, 3 << 62, makes a quiet NaN.
    const Extended infinity = ExtendedFromBits({false, kExtendedMaxBiased, std::uint64_t{1} << 63});
    EXPECT_EQ(FloatToStr(infinity, '.'), "INF");
    EXPECT_EQ(FloatToStr(-infinity, '.'), "-INF");
    EXPECT_EQ(FloatToStr(ExtendedFromBits({false, kExtendedMaxBiased, std::uint64_t{3} << 62}), '.'), "NAN");
}

TEST(NumberText, IntegersInPlainDecimal)
{
    EXPECT_EQ(numeric::IntToStr(0), "0");
    EXPECT_EQ(numeric::IntToStr(20), "20");
    EXPECT_EQ(numeric::IntToStr(-7), "-7");
}

struct ReadCase {
    const char* text;
    char separator;
    Extended value;
};

// The same bits, zeros' signs included.
bool Same(Extended a, Extended b) { return numeric::BitsOf(a) == numeric::BitsOf(b); }

TEST(TextToNumber, AcceptsTheGrammar)
{
    // Written exponents may be longer than an integer type can hold: a zero mantissa stays zero
    // whatever follows, and a hugely negative exponent gives a zero with the text's sign. The
    // digits count along with the exponent, so 0.000000001e-4940 is 1e-4949 and reads as zero.
    const ReadCase cases[] = {
        {"0.5", '.', 0.5L},
        {"0,5", ',', 0.5L},
        {"  0.5  ", '.', 0.5L},
        {"+2", '.', 2.0L},
        {"-3.25", '.', -3.25L},
        {"5.", '.', 5.0L},
        {".5", '.', 0.5L},
        {"1e3", '.', 1000.0L},
        {"1E+3", '.', 1000.0L},
        {"2.5e-3", '.', 0.0025L},
        {"007", '.', 7.0L},
        {"0.1", '.', 0.1L},
        {"1e400", '.', 1e400L},
        {"1e-5000", '.', 0.0L},
        {"0.000000001e-4940", '.', 0.0L},
        {"1.18973149535723176502e4932", '.', kLargest},
        // Below the smallest normal (3.36e-4932) reads as zero.
        {"3.6e-4951", '.', 0.0L},
        {"-1e-4940", '.', -0.0L},
        {"3.3621031431120935062e-4932", '.', ExtendedFromBits(numeric::kSmallestNormalBits)},
        {"0e999999999999", '.', 0.0L},
        {"-0", '.', -0.0L},
        {"0.002e-0000013882460000001000756001350000", '.', 0.0L},
        {"-123e-99999999999999999999", '.', -0.0L},
    };
    for (const ReadCase& c : cases)
        EXPECT_TRUE(Same(StrToFloat(c.text, c.separator), c.value)) << c.text;
    EXPECT_TRUE(Same(StrToFloat("-1e-5000", '.'), -0.0L));
}

TEST(TextToNumber, ReadsDecimalsExactlyRounded)
{
    // The nearest extended value of the decimal, as the compiler reads it.
    EXPECT_EQ(StrToFloat("0.0001", '.'), 0.0001L);
    EXPECT_EQ(StrToFloat("30403.275771278186", '.'), 30403.275771278186L);
    EXPECT_EQ(StrToFloat("3.107e-10", '.'), 3.107e-10L);
}

TEST(TextToNumber, RejectsEverythingElseWithTheTextAsTyped)
{
    // Too large a number is an error, unlike one too small: 1.18973149535723176506e4932 rounds
    // past the largest value and is refused, while the same text ending in 502 is accepted above.
    // Blanks around a number are allowed, but a tab is not.
    const struct {
        const char* text;
        char separator;
    } cases[] = {
        {"Edit1", '.'},
        {"", '.'},
        {"   ", '.'},
        {"abc", '.'},
        {"0,5", '.'},
        {"0.5", ','},
        {"1,000.5", '.'},
        {"1 000", '.'},
        {"inf", '.'},
        {"-inf", '.'},
        {"nan", '.'},
        {"infinity", '.'},
        {"1e", '.'},
        {"1e+", '.'},
        {"e5", '.'},
        {".", '.'},
        {"-", '.'},
        {"+-1", '.'},
        {"1.2.3", '.'},
        {"0x10", '.'},
        {"1e5000", '.'},
        {"-1e5000", '.'},
        {"1e5.5", '.'},
        {"\t1", '.'},
        {"1d", '.'},
        {"١", '.'},
        {"1.18973149535723176506e4932", '.'},
        {"1e999999999999", '.'},
        {"0.001e+0000013882460000001", '.'},
    };
    for (const auto& c : cases) {
        // Accepting a bad text is recorded without leaving the loop, so the remaining cases still
        // run. An exception of another type is not caught here and ends the test.
        try {
            StrToFloat(c.text, c.separator);
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const numeric::EConvertError& e) {
            // The message must quote the text untrimmed, which the case of three blanks checks.
            EXPECT_EQ(e.Message(), std::string("'") + c.text + "' n'est pas une valeur en virgule flottante correcte");
        }
    }
}

}  // namespace

namespace {

// The digits and exponent the standard library's exact conversion gives (of
// the compiler's long double, which holds every extended value exactly where
// it is the x87 format or binary128).
std::string Reference(Extended v, int precision)
{
    char buf[80];
    // to_chars takes the number of digits after the point, one fewer than the significant digits.
    const auto r =
        std::to_chars(buf, buf + sizeof buf, static_cast<long double>(v), std::chars_format::scientific, precision - 1);
    // to_chars writes no terminating null, so the end must come from r.ptr.
    return std::string(buf, r.ptr);
}

// The same digits and exponent read back from the general format.
std::string Scientific(Extended v, int precision)
{
    const std::string text = FormatGeneral(v, precision, '.');
    std::string digits;
    int exponent = 0;
    bool negative = false;
    std::size_t k = 0;
    if (text[k] == '-') {
        negative = true;
        ++k;
    }
    int pointAt = -1;
    // Stays -1 if no nonzero digit is found, and the substr below would then throw; callers must
    // not pass zero.
    int firstNonzero = -1;
    for (; k < text.size() && text[k] != 'E'; ++k) {
        if (text[k] == '.') {
            pointAt = static_cast<int>(digits.size());
            continue;
        }
        if (firstNonzero < 0 && text[k] != '0')
            firstNonzero = static_cast<int>(digits.size());
        digits += text[k];
    }
    if (k < text.size())
        exponent = std::stoi(text.substr(k + 1));
    if (pointAt < 0)
        pointAt = static_cast<int>(digits.size());
    // Turns the point's position into a scientific exponent. For 0.00125 the digits are 000125,
    // pointAt is 1 and firstNonzero is 3, giving 1 - 3 - 1 = -3; for 1.5E20 it is 20 + 1 - 0 - 1 =
    // 20.
    exponent += pointAt - firstNonzero - 1;
    digits = digits.substr(static_cast<std::size_t>(firstNonzero));
    // Puts back the trailing zeros that the general format drops: at precision 4, 125 becomes
    // 1250.
    digits.resize(static_cast<std::size_t>(precision), '0');
    char buf[16];
    // to_chars writes the exponent with a sign and at least two digits, so the text must do the
    // same to compare equal.
    std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    std::string scientific = negative ? "-" : "";
    scientific += digits.substr(0, 1);
    if (precision > 1)
        scientific += '.' + digits.substr(1);
    return scientific + buf;
}

TEST(NumberText, AgreesWithTheExactConversionEverywhere)
{
    // Values over the whole range, ties of every precision, and numbers just
    // either side of powers of ten.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    // The state must start nonzero, because shifts and xors would keep zero at zero. The fixed
    // start makes a failure repeatable.
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::vector<Extended> values;
    for (int k = 0; k < 20000; ++k) {
        // Exponents run from 2^-200 to 2^199; the integer bit set on the next line keeps each
        // value normal.
        const auto biased = static_cast<unsigned>(kExtendedBias + static_cast<int>(next() % 400) - 200);
        values.push_back(ExtendedFromBits({(next() & 1) != 0, biased, next() | (std::uint64_t{1} << 63)}));
    }
    for (int e = -40; e <= 40; ++e) {
        const numeric::ExtendedBits p = numeric::BitsOf(StrToFloat("1e" + std::to_string(e), '.'));
        values.push_back(ExtendedFromBits(p));
        // The neighbours one last place away. A neighbour without its integer bit is skipped: 1e0
        // has the significand 2^63, and one less clears that bit.
        for (const std::uint64_t s : {p.significand - 1, p.significand + 1})
            if (s >> 63)
                values.push_back(ExtendedFromBits({false, p.biasedExponent, s}));
    }
    // 1234567890.5 is an exact tie at precision 10, and 999999999999999.5 is one at 15 that
    // carries into a new digit.
    for (long double tie : {0.5L, 2.5L, 0.125L, 0.375L, 1234567890.5L, 999999999999999.5L, 99999999999999.95L,
                            9999999999999999.0L, 1e15L + 2.0L, 123456789012345.25L})
        values.push_back(tie);
    // Subnormals and the ends of the range take the exact path.
    for (int k = 0; k < 2000; ++k) {
        // A shift of at least one clears the integer bit, as a subnormal needs, and the | 1 keeps
        // the value from being zero, which Scientific cannot take.
        const int shift = 1 + static_cast<int>(next() % 63);
        values.push_back(ExtendedFromBits({false, 0, (next() >> shift) | 1}));
        // Negative values from the top four finite binades; an exponent one higher would mean
        // infinity or NaN.
        values.push_back(
            ExtendedFromBits({true, 0x7FFEu - static_cast<unsigned>(k % 4), next() | (std::uint64_t{1} << 63)}));
    }
    for (Extended v : values) {
        // Precision 1 covers the form without a decimal point. The assertion stops at the first
        // mismatch out of some 120,000 comparisons.
        for (int precision : {1, 4, 10, 14, 15}) {
            ASSERT_EQ(Scientific(v, precision), Reference(v, precision))
                << FormatGeneral(v, precision, '.') << " at precision " << precision;
        }
    }
}

}  // namespace
