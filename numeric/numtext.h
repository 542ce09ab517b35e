// Conversions between numbers and text, independent of the C locale: the
// decimal separator is always passed in by the caller.
#pragma once

#include "numeric/extended.h"

#include <string>
#include <string_view>

namespace numeric {

// Largest number of significant digits the general format writes.
inline constexpr int kGeneralPrecision = 15;

// The general floating-point format: the value rounded to `precision`
// significant digits (to nearest, halves to even), written in fixed notation
// when that rounded value is at least 0.00001 and below 10^precision in
// magnitude, otherwise as a mantissa, "E", a minus sign only for a negative
// exponent and the exponent without leading zeros. Trailing zeros of the
// fraction are dropped, and so is a separator left with no digit after it.
//   289.155710012912   1111.11111111111   0.00001   1.2345E-6   1E15
std::string FormatGeneral(Extended value, int precision, char decimalSeparator);

// The number text of a figure: the general format at 15 significant digits.
inline std::string FloatToStr(Extended value, char decimalSeparator)
{
    return FormatGeneral(value, kGeneralPrecision, decimalSeparator);
}

// An integer in plain decimal.
std::string IntToStr(long long value);

// Reads a floating-point number: blanks around the text are ignored, then an
// optional sign, digits with at most one decimal separator and at least one
// digit, and an optional exponent (E or e, an optional sign, at least one
// digit). Anything else, or a value beyond the extended range, raises
// EConvertError with the text as given in its message. A value too small for
// the extended format's normal range reads as zero, its sign kept.
Extended StrToFloat(std::string_view text, char decimalSeparator);

// A decimal number by its digits: the significant digits without leading or
// trailing zeros (none for zero), the power of ten of the first, the sign.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool negative = false;
    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

// The digits the general format writes: a finite value rounded to
// `precision` (1 to 32) significant digits, halves to even.
DecimalDigits RoundedDigits(Extended value, int precision);

// The shortest decimal text that reads back as exactly `value`, with '.' as
// the decimal mark, in the form of std::to_chars: plain decimal ("0.001",
// "123.5", "100") unless the scientific form, a mantissa, "e", the exponent's
// sign and at least two exponent digits ("1e-05", "-2.5e+30"), is shorter.
// Both are JSON and CSV numbers. A negative zero reads "-0"; infinities and
// NaNs, which have no number text, read "inf", "-inf" and "nan".
std::string ShortestText(double value);
namespace detail {
// The same text made from ShortestDigits: ShortestText where the standard
// library has no floating-point std::to_chars.
std::string ShortestTextOfDigits(double value);
}  // namespace detail
std::string ShortestText(SoftExtended value);
std::string ShortestText(long double value);  // the value as an Extended

// The shortest text of a finite value as digits (those it writes: an integer
// written plainly has all its digits), and whether it is written in the
// scientific form.
struct ShortestDecimal {
    DecimalDigits decimal;
    bool scientific = false;
};
ShortestDecimal ShortestDigits(double value);
ShortestDecimal ShortestDigits(SoftExtended value);
ShortestDecimal ShortestDigits(long double value);  // the value as an Extended

// Digits written in the shortest text's forms: plain ("0.001", "123.5",
// "100"), or scientific ("1e-05", "-2.5e+30"). Zero reads "0" or "-0".
std::string WriteDecimal(const DecimalDigits& decimal, bool scientific);

// Whether `c` can be the decimal separator of number texts: a printable ASCII
// character other than a digit, a sign or an exponent mark.
constexpr bool CanSeparateDecimals(char c)
{
    return c > ' ' && c < 0x7f && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'e' && c != 'E';
}

// Whether a text given as the decimal separator is one such character.
constexpr bool CanSeparateDecimals(std::string_view text) { return text.size() == 1 && CanSeparateDecimals(text[0]); }

// The message of the conversion error for `text`.
std::string ConvertErrorMessage(std::string_view text);

}  // namespace numeric
