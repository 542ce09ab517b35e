// A double's shortest decimal digits, and a double read from a decimal text,
// correctly rounded: the standard library's std::to_chars and std::from_chars
// where it has them for floating point (every native build), else computed
// here (the WebAssembly build, whose C++ library has neither): the digits in
// integers (shortest_digits.h), the reading with GMP and MPFR from exact
// integers and fractions rounded once. Every way gives the same digits and
// the same doubles; the tests hold each against the others.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define SKYCALC_FLOAT_CHARCONV 1
#else
#define SKYCALC_FLOAT_CHARCONV 0
#endif

namespace numeric {

// The shortest digits of a finite nonzero double that read back as it, the
// one nearest the value where several do: `digits` d1 d2 ... without
// trailing zeros, the value being ±d1.d2... × 10^exponent.
struct ScientificDigits {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};
ScientificDigits ShortestScientific(double value);

// The double nearest the whole of `text` (halves to even, subnormals
// included): an optional '-', digits with at most one '.' among them (at
// least one digit), and an optional exponent ('e' or 'E', an optional sign,
// digits). Nothing for any other text, or for a nonzero value whose double
// would be infinite or zero.
std::optional<double> ReadDecimal(std::string_view text);

// A number as files write one, with `mark` as its decimal mark: an optional
// sign ('+' or '-'), digits with at most one mark among them (at least one
// digit), an optional exponent ('e' or 'E', an optional sign, digits).
// Nothing else: no blank, no NaN, infinity or hexadecimal.
bool IsDecimalNumber(std::string_view text, char mark);

// A text IsDecimalNumber accepts, read as ReadDecimal reads its value.
struct DecimalNumber {
    enum Kind {
        Value,       // `value` holds it
        NotANumber,  // not the grammar of IsDecimalNumber
        OutOfRange,  // a nonzero value whose double would be infinite or zero
    } kind = NotANumber;
    double value = 0;
};
DecimalNumber ReadDecimalNumber(std::string_view text, char mark);

namespace detail {
// The two computed with GMP and MPFR, on every build: the exact reference of
// the shortest digits, and what ReadDecimal is without the standard
// library's conversions.
ScientificDigits ShortestScientificComputed(double value);
std::optional<double> ReadDecimalComputed(std::string_view text);
}  // namespace detail

}  // namespace numeric
