/*
 * Turns numbers into text and back with a decimal separator chosen by the caller. FormatGeneral
 * lets to_chars do the rounding and then lays the digits out itself. StrToFloat checks the grammar
 * first and passes from_chars a normalised copy. Neither library call looks at the C locale, so
 * results depend on the arguments alone.
 */
#include "platform/numtext.h"

#include "platform/errors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits of a value rounded to `precision` significant digits: the
// digits without trailing zeros, and the decimal exponent of the first one.
struct Decimal {
    // Room for 40 digits; FormatGeneral limits the precision to 32 before anything is written
    // here.
    std::array<char, 40> digits{};
    int count = 0;  // 0 for a zero value
    int exponent = 0;
    bool negative = false;
};

// Prints in scientific form and takes the text apart again. 1200 at precision 5 prints as
// "1.2000e+03", which becomes digits "12" and exponent 3. The precision must be at least 1.
Decimal RoundToDigits(long double value, int precision)
{
    Decimal d;
    // "-d.ddddde-xxxx" fits in 40 characters for precision up to 32.
    std::array<char, 64> buf;
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::scientific, precision - 1);
    const char* p = buf.data();
    const char* end = res.ptr;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p)
        if (IsDigit(*p))
            d.digits[d.count++] = *p;
    int exponent = 0;
    if (p != end) {
        ++p;  // 'e'
        const bool negativeExponent = *p == '-';
        ++p;  // the exponent's sign is always written
        for (; p != end; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    // A zero value loses all its digits here, which is how count becomes 0.
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    d.exponent = exponent;
    if (d.count == 0)
        d.negative = false;  // zero, negative zero included, reads "0"
    return d;
}

}  // namespace

// NaN and infinities are answered first because they have no digits to take apart. Rounding comes
// before the choice of layout, so 999.96 at 4 digits has become 1.000e+03 and reads "1000".
std::string FormatGeneral(long double value, int precision, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (precision < 1)
        precision = 1;
    if (precision > 32)
        precision = 32;

    const Decimal d = RoundToDigits(value, precision);
    if (d.count == 0)
        return "0";

    std::string out;
    out.reserve(32);
    if (d.negative)
        out += '-';
    const int e = d.exponent;
    // Fixed notation from exponent -5 up to precision - 1. 0.00001234 has exponent -5 and gets
    // four zeros after the separator; 0.000001234 reads "1.234E-6".
    if (e >= -5 && e < precision) {
        if (e < 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out.append(d.digits.data(), static_cast<std::size_t>(d.count));
        } else {
            const int integerDigits = e + 1;
            // Puts back the zeros trimmed from the end: digits "12" with exponent 3 give "1200".
            for (int k = 0; k < integerDigits; ++k)
                out += k < d.count ? d.digits[k] : '0';
            // No digits left means no separator, so whole numbers end without one.
            if (d.count > integerDigits) {
                out += decimalSeparator;
                out.append(d.digits.data() + integerDigits,
                           static_cast<std::size_t>(d.count - integerDigits));
            }
        }
    } else {
        out += d.digits[0];
        if (d.count > 1) {
            out += decimalSeparator;
            out.append(d.digits.data() + 1, static_cast<std::size_t>(d.count - 1));
        }
        out += 'E';
        if (e < 0)
            out += '-';
        std::array<char, 8> exp;
        // The exponent has no plus sign and no padding: 1.5e20 at precision 15 reads "1.5E20".
        const auto r = std::to_chars(exp.data(), exp.data() + exp.size(), e < 0 ? -e : e);
        out.append(exp.data(), r.ptr);
    }
    return out;
}

std::string IntToStr(long long value)
{
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    std::array<char, 24> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), r.ptr);
}

std::string ConvertErrorMessage(std::string_view text)
{
    std::string message = "'";
    message += text;
    message += "' n'est pas une valeur en virgule flottante correcte";
    return message;
}

long double StrToFloat(std::string_view text, char decimalSeparator)
{
    // Declared to return a number, though it only throws, so that `return fail()` fits every exit.
    // The message quotes the text as given, outer spaces included.
    const auto fail = [&]() -> long double { throw EConvertError(ConvertErrorMessage(text)); };

    std::size_t begin = 0;
    std::size_t end = text.size();
    // Only spaces are trimmed; a tab stays and makes the text fail.
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;

    // Check the grammar and copy the number in the form from_chars reads:
    // no leading '+', '.' as the separator.
    std::string normal;
    normal.reserve(end - begin);
    std::size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        if (negative)
            normal += '-';
        ++i;
    }
    // These counts place the first significant digit if from_chars reports a range error: "0012"
    // gives integerDigits 2, "0.0034" gives leadingZeros 2.
    int integerDigits = 0;   // significant digits before the separator
    int leadingZeros = 0;    // zeros after the separator before the first nonzero digit
    bool anyDigit = false;
    bool anyNonzero = false;
    bool separatorSeen = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0')
                anyNonzero = true;
            if (!separatorSeen && anyNonzero)
                ++integerDigits;
            if (separatorSeen && !anyNonzero)
                ++leadingZeros;
            normal += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            normal += '.';
        } else {
            // Stops at the first character that cannot belong to the mantissa, a second separator
            // included; the exponent check below then refuses anything but 'e' or 'E'.
            break;
        }
    }
    // Refuses an empty text, a lone sign and a lone separator. One digit on either side of the
    // separator is enough.
    if (!anyDigit)
        return fail();

    long long exponent = 0;  // saturated: only its sign and size matter
    if (i < end) {
        if (text[i] != 'e' && text[i] != 'E')
            return fail();
        normal += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            normal += text[i];
            ++i;
        }
        // "1e" has to be refused here, since from_chars would read the 1 and leave the 'e' unread.
        if (i == end)
            return fail();
        for (; i < end; ++i) {
            if (!IsDigit(text[i]))
                return fail();
            normal += text[i];
            // Growth stops once the value reaches a billion, so even an endless row of digits
            // stays below 10^10 and cannot overflow.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    long double value = 0;
    const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // Both tests are needed: success alone could leave characters unread.
    if (res.ec == std::errc() && res.ptr == normal.data() + normal.size())
        return value;
    if (res.ec != std::errc::result_out_of_range)
        return fail();
    // Out of range: too small reads as zero, too large is an error. The first
    // significant digit stands at 10^magnitude.
    const long long magnitude =
        (integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1)) + exponent;
    // from_chars reports the same error for too large and too small, so the magnitude tells them
    // apart. With '.' as separator, "0.004e-5000" gives -3 - 5000 = -5003 and reads as zero with
    // its sign kept; "12e5000" gives 1 + 5000 and fails.
    if (!anyNonzero || magnitude < 0)
        return negative ? -0.0L : 0.0L;
    return fail();
}

}  // namespace platform
