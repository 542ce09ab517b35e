// The shortest decimal text of a double and of an extended value.
#include "numeric/extended.h"
#include "numeric/numtext.h"
#include "operands.h"
#include "outcome.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace numeric_test {
namespace {

using numeric::ShortestText;

TEST(ShortestText, Doubles)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1e-05, "1e-05"},
        {0.0001, "1e-04"},
        {0.001, "0.001"},
        {123.5, "123.5"},
        {-2.5e30, "-2.5e+30"},
        {100, "100"},
        {1e16, "1e+16"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortestText(c.value), c.text);
}

TEST(ShortestText, ExtendedValues)
{
    const auto soft = [](const ExtendedBits& b) { return ShortestText(SoftFromBits(b)); };
    EXPECT_EQ(ShortestText(SoftExtended(0.1L)), "0.1");
    EXPECT_EQ(ShortestText(SoftExtended(0.1)), "0.10000000000000000555");
    EXPECT_EQ(ShortestText(SoftExtended(1) / 3), "0.33333333333333333334");
    EXPECT_EQ(ShortestText(SoftExtended(-2.5e30L)), "-2.5e+30");
    // An integer written plainly has all its digits.
    EXPECT_EQ(ShortestText(SoftExtended(1ull << 35) * (1ull << 35)), "1180591620717411303424");
    EXPECT_EQ(ShortestText(SoftExtended(3.0) * 3.0), "9");
    EXPECT_EQ(ShortestText(SoftExtended(1e-05L)), "1e-05");
    EXPECT_EQ(ShortestText(SoftExtended(123.5)), "123.5");
    EXPECT_EQ(ShortestText(SoftExtended(-0.0)), "-0");
    EXPECT_EQ(soft(numeric::kLargestBits), "1.189731495357231765e+4932");
    EXPECT_EQ(soft(numeric::kSmallestSubnormalBits), "4e-4951");
    EXPECT_EQ(soft(numeric::kSmallestNormalBits), "3.3621031431120935063e-4932");
    EXPECT_EQ(soft({true, kExtendedMaxBiased, kTop}), "-inf");
    EXPECT_EQ(soft({false, kExtendedMaxBiased, 0xC000000000000000u}), "nan");
    // The active type's overload.
    EXPECT_EQ(ShortestText(numeric::Extended(1) / 3), "0.33333333333333333334");
    EXPECT_EQ(ShortestText(0.1L), "0.1");
}

// The significant digits of a number text and the power of ten of the last.
struct Digits {
    std::string digits;
    long exponent = 0;
};

Digits Parse(const std::string& text)
{
    Digits d;
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    long fraction = 0;
    bool afterPoint = false;
    for (char c : mantissa) {
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (!d.digits.empty() || c != '0')
                d.digits += c;
            fraction += afterPoint;
        }
    }
    d.exponent = (e == std::string::npos ? 0 : std::stol(text.substr(e + 1))) - fraction;
    return d;
}

// Adds one to a string of decimal digits.
std::string Increment(std::string digits)
{
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return digits;
        }
        digits[k] = '0';
    }
    return "1" + digits;
}

// Reads back as the same bits, and neither decimal of one digit fewer around
// the value does.
TEST(ShortestText, ReadsBackExactlyAndNoShorterTextDoes)
{
    Random r(21);
    for (int k = 0; k < 5000; ++k) {
        const ExtendedBits a = Operand(r);
        if (a.biasedExponent == kExtendedMaxBiased || a.biasedExponent == 0 || a.significand == 0)
            continue;  // below the normal range a text reads back as zero
        const std::string text = ShortestText(SoftFromBits(a));
        const auto read = [](const std::string& t) { return BitsOf(SoftExtended(numeric::StrToFloat(t, '.'))); };
        ASSERT_EQ(read(text), a) << text;
        if (text.find_first_of(".e") == std::string::npos)
            continue;  // an integer: all its digits
        const Digits d = Parse(text);
        ASSERT_NE(d.digits.back(), '0') << text;
        if (d.digits.size() < 2)
            continue;
        const std::string shorter = d.digits.substr(0, d.digits.size() - 1);
        const std::string exponent = 'e' + std::to_string(d.exponent + 1);
        const std::string negative = a.negative ? "-" : "";
        EXPECT_NE(read(negative + shorter + exponent), a) << text;
        EXPECT_NE(read(negative + Increment(shorter) + exponent), a) << text;
    }
}

// A value read from a decimal of at most 15 significant digits (a droplet
// size as typed, or as the window writes it) has that decimal's digits as
// its shortest text, in whichever form is shorter; so has its neighbour
// above or below none: one unit of the last place away needs more digits.
TEST(ShortestText, OfAValueReadFromAShortDecimalAreItsDigits)
{
    const auto read = [](const std::string& t) { return numeric::StrToFloat(t, '.'); };
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"0.101", "0.101"},
        {"1.999981", "1.999981"},
        {"2", "2"},
        {"-0.5", "-0.5"},
        {"1e-05", "1e-05"},
        {"100", "100"},
        {"123456789012345e3", "123456789012345000"},
        {"1e18", "1e+18"},
        {"9.99999999999999e-300", "9.99999999999999e-300"},
        {"1.18973149535723e4932", "1.18973149535723e+4932"},
        {"3.36210314311210e-4932", "3.3621031431121e-4932"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortestText(read(c.typed)), c.text) << c.typed;

    Random r(15);
    for (int k = 0; k < 20000; ++k) {
        std::string digits = std::to_string(1 + r.Below(9));
        const unsigned more = r.Below(15);
        for (unsigned j = 0; j < more; ++j)
            digits += static_cast<char>('0' + r.Below(10));
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        const int exponent = static_cast<int>(r.Below(80)) - 40;
        const numeric::Extended value = read(digits + "e" + std::to_string(exponent));
        const Digits d = Parse(ShortestText(value));
        const Digits typed{digits, exponent};
        // An integer written plainly keeps its zeros: compare without them.
        std::string written = d.digits;
        long writtenExponent = d.exponent;
        while (written.size() > 1 && written.back() == '0') {
            written.pop_back();
            ++writtenExponent;
        }
        ASSERT_EQ(written + "e" + std::to_string(writtenExponent), typed.digits + "e" + std::to_string(typed.exponent))
            << digits << "e" << exponent;
        // The value one place above: no decimal of 15 digits reads back as it.
        ExtendedBits up = BitsOf(SoftExtended(value));
        if (up.significand != ~std::uint64_t{0}) {
            ++up.significand;
            EXPECT_GT(Parse(ShortestText(SoftFromBits(up))).digits.size(), 15u) << digits << "e" << exponent;
        }
    }
}

#if SKYCALC_TEST_X87
// The standard library's shortest text of the x87 long double.
TEST(ShortestText, AgreesWithTheStandardLibrary)
{
    Random r(22);
    for (int k = 0; k < 20000; ++k) {
        const ExtendedBits a = Operand(r);
        if (a.biasedExponent == kExtendedMaxBiased)
            continue;
        const long double v = X87(a);
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(ShortestText(SoftFromBits(a)), std::string(buf, res.ptr)) << Show(a);

        double d = static_cast<double>(v);
        if (!std::isfinite(d))
            continue;
        const auto resd = std::to_chars(buf, buf + sizeof buf, d);
        ASSERT_EQ(ShortestText(d), std::string(buf, resd.ptr));
    }
}
#endif

}  // namespace
}  // namespace numeric_test
