// The exact text of a figure: the shortest text that reads back as the value
// and still rounds to the window's 15 digits. A table of its cases (ties of
// the 15 digits on either side, subnormals, negative values, extended values
// that no double holds), then its two promises checked on random values
// against references of their own: the C library's reading and MPFR's
// correctly rounded digits.
#include "numeric/exact_text.h"
#include "numeric/numtext.h"
#include "operands.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#ifndef MPFR_USE_INTMAX_T
#define MPFR_USE_INTMAX_T 1
#endif
#include <mpfr.h>

namespace numeric_test {
namespace {

using numeric::ExactText;
using numeric::Extended;

TEST(ExactText, Doubles)
{
    const struct {
        double value;
        const char* text;
        const char* why;
    } cases[] = {
        {0.1, "0.1", "the shortest text already rounds right"},
        {-2.5e30, "-2.5e+30", "the shortest text already rounds right"},
        {0.30000000000000004, "0.30000000000000004", "17 digits, no tie"},
        {0x1.7ac45261641d8p+33, "12709307586.78215", "a tie whose halves-to-even rounding goes the value's way"},
        {0x1.d37e66bda40c5p+52, "8224237116080325", "an integer: the text is the value"},
        {0x1.41facbe76a5fap+36, "86430760566.64834", "below a tie: one unit down"},
        {0x1.3ac9ae0cc33f2p-4, "0.07685249317383106", "above a tie: one unit up"},
        {-0x1.260dc45ad71c1p-818, "-6.571285621248134e-247", "negative, below the tie in magnitude"},
        {0x0.3033c26f87ad6p-1022, "4.189586840143194e-309", "subnormal, one unit down"},
        {0x1.edd8b2265ea1ep-8, "0.0075354990898355549", "below a tie: a tenth of a unit down"},
        {0x1.a597dced6c87ep-867, "1.6735835818276651e-261", "above a tie: a tenth of a unit up"},
        {-0x1.5bd230858399ap-12, "-0.00033170800483697251", "negative, above the tie in magnitude"},
        {0x0.7340082b860e5p-1022, "1.0017189046122251e-308", "subnormal, a tenth of a unit up"},
        {0x1.d2bdeb152a0cdp+39, "1002320530069.02502", "17 digits still stand on the tie: 18"},
        {0x1.960a317ff1e6cp+3, "12.6887443064617499999", "21 digits"},
        {-0x1.ced7aebf691afp-17, "-0.0000137937817033605499", "the general format's plain form"},
        {0x1.99394732db52ap+913, "1.10689620610905499E275", "the general format's exponent"},
        {-0x1.d5c5b2e29d837p-1004, "-1.07036464845451498E-302", "the general format's negative exponent"},
        {0.0, "0", ""},
        {-0.0, "-0", ""},
        {5e-324, "5e-324", "the smallest subnormal"},
        {std::numeric_limits<double>::infinity(), "inf", ""},
        {std::numeric_limits<double>::quiet_NaN(), "nan", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExactText(c.value), c.text) << c.why;
}

TEST(ExactText, ExtendedValues)
{
    const auto read = [](const char* text) { return numeric::StrToFloat(text, '.'); };
    const struct {
        Extended value;
        const char* text;
        const char* why;
    } cases[] = {
        {Extended(1) / 3, "0.33333333333333333334", "no double holds it; 20 digits, no tie"},
        {read("0.1"), "0.1", "the extended value nearest 0.1"},
        {Extended(0.1), "0.10000000000000000555", "the double 0.1 as an extended value"},
        {read("7425.465475645185"), "7425.46547564518500018", "above a tie: 21 digits and more"},
        {read("2.889961078306275e-12"), "2.88996107830627499999E-12", "below a tie"},
        {-read("8.048763631475755e-4"), "-0.00080487636314757549998", "negative, below the tie in magnitude"},
        {read("8224237116080325"), "8224237116080325", "an integer: the text is the value"},
        {numeric::ExtendedFromBits(numeric::kSmallestSubnormalBits), "4e-4951", "the smallest subnormal"},
        {-Extended(0), "-0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExactText(c.value), c.text) << c.why;
}

// A number text as decimal digits: the significant ones, and the power of
// ten of the first.
struct Digits {
    std::string digits;
    long exponent = 0;
    bool operator==(const Digits&) const = default;
};

Digits Parse(const std::string& text)
{
    Digits d;
    long point = -1;
    long position = 0;
    long first = -1;
    std::size_t k = 0;
    for (; k < text.size() && text[k] != 'e' && text[k] != 'E'; ++k) {
        const char c = text[k];
        if (c == '.') {
            point = position;
        } else if (c >= '0' && c <= '9') {
            if (first < 0 && c != '0')
                first = position;
            if (first >= 0)
                d.digits += c;
            ++position;
        }
    }
    const long exponent = k < text.size() ? std::stol(text.substr(k + 1)) : 0;
    d.exponent = (point < 0 ? position : point) - first - 1 + exponent;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Decimal digits rounded to 15, halves to even: the digits are exact, so a
// 5 followed by nothing is a tie.
Digits RoundTo15(Digits d)
{
    if (d.digits.size() <= 15)
        return d;
    const bool beyondHalf = d.digits.find_first_not_of('0', 16) != std::string::npos;
    const bool up = d.digits[15] > '5' || (d.digits[15] == '5' && (beyondHalf || (d.digits[14] - '0') % 2 == 1));
    d.digits.resize(15);
    if (up) {
        std::size_t k = 15;
        while (k > 0 && d.digits[k - 1] == '9')
            d.digits[--k] = '0';
        if (k == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[k - 1];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// MPFR's digits of an exact binary value rounded to 15, halves to even.
Digits Mpfr15(mpfr_srcptr x)
{
    char buf[32];
    mpfr_exp_t e = 0;
    mpfr_get_str(buf, &e, 10, 15, x, MPFR_RNDN);
    Digits d{buf[0] == '-' ? buf + 1 : buf, static_cast<long>(e) - 1};
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

Digits Window(double v)
{
    MPFR_DECL_INIT(x, 53);
    mpfr_set_d(x, v, MPFR_RNDN);
    return Mpfr15(x);
}

Digits Window(const ExtendedBits& b)
{
    MPFR_DECL_INIT(x, 64);
    mpfr_set_uj(x, b.significand, MPFR_RNDN);
    mpfr_mul_2si(x, x, static_cast<long>(b.biasedExponent == 0 ? 1 : b.biasedExponent) - kExtendedBias - 63, MPFR_RNDN);
    return Mpfr15(x);
}

std::string StandardShortest(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Doubles from random bits, and doubles beside 16-digit decimals ending in 5
// (where the rule has work to do): each text reads back as the double
// (the C library's reading), rounds to MPFR's 15 digits of it, and is the
// standard library's shortest text whenever that one does, and never
// shorter than it.
TEST(ExactText, DoublesReadBackAndRoundAsTheWindow)
{
    Random r(31);
    int changed = 0;
    for (int k = 0; k < 40000; ++k) {
        double v = 0;
        if (k % 2 == 0) {
            const std::uint64_t bits = r.Next();
            std::memcpy(&v, &bits, sizeof v);
        } else {
            std::string tie = std::to_string(1 + r.Below(9));
            for (int d = 0; d < 14; ++d)
                tie += static_cast<char>('0' + r.Below(10));
            tie += "5e" + std::to_string(static_cast<int>(r.Below(600)) - 300);
            v = std::strtod(tie.c_str(), nullptr);
            for (unsigned step = r.Below(3); step > 0; --step)
                v = std::nextafter(v, r.Below(2) ? 1e308 : -1e308);
        }
        if (!std::isfinite(v) || v == 0)
            continue;
        const std::string text = ExactText(v);
        double read = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), read);
        ASSERT_TRUE(res.ec == std::errc() && res.ptr == text.data() + text.size()) << text;
        ASSERT_EQ(read, v) << text;
        ASSERT_EQ(RoundTo15(Parse(text)), Window(v)) << text;
        const std::string shortest = StandardShortest(v);
        if (RoundTo15(Parse(shortest)) == Window(v)) {
            ASSERT_EQ(text, shortest);
        } else {
            ASSERT_NE(text, shortest);
            ASSERT_GE(Parse(text).digits.size(), Parse(shortest).digits.size()) << text;
            ++changed;
        }
    }
    EXPECT_GT(changed, 1000) << "ties standing the wrong way are among the values";
}

// Extended values in the model's range: the same promises, read back by the
// number reader, MPFR's digits of the exact value.
TEST(ExactText, ExtendedValuesReadBackAndRoundAsTheWindow)
{
    Random r(32);
    for (int k = 0; k < 3000; ++k) {
        const ExtendedBits b{r.Below(2) == 1, kExtendedBias - 150 + r.Below(300), r.Next() | kTop};
        const Extended v = numeric::ExtendedFromBits(b);
        const std::string text = ExactText(v);
        ASSERT_EQ(numeric::BitsOf(numeric::StrToFloat(text, '.')), b) << text;
        ASSERT_EQ(RoundTo15(Parse(text)), Window(b)) << text;
        const std::string shortest = numeric::ShortestText(v);
        if (RoundTo15(Parse(shortest)) == Window(b)) {
            ASSERT_EQ(text, shortest);
        }
    }
}

// The shortest text's digits and form, as the standard library writes it.
TEST(ShortestDigits, WriteTheStandardLibrarysShortestText)
{
    Random r(33);
    for (int k = 0; k < 40000; ++k) {
        double v = 0;
        const std::uint64_t bits = r.Next();
        std::memcpy(&v, &bits, sizeof v);
        if (k % 3 == 1)
            v = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(r.Below(120)) - 60);
        if (k % 3 == 2)
            v = static_cast<double>(bits >> r.Below(64));
        if (!std::isfinite(v))
            continue;
        const numeric::ShortestDecimal d = numeric::ShortestDigits(v);
        ASSERT_EQ(numeric::WriteDecimal(d.decimal, d.scientific), StandardShortest(v));
    }
}

}  // namespace
}  // namespace numeric_test
