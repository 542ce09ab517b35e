#include "numeric/numtext.h"

#include "numeric/double_text.h"

#include "numeric/errors.h"
#include "numeric/faults.h"
#include "numeric/mpfr_glue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <charconv>
#include <cmath>
#include <string>

namespace numeric {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits of a value rounded to `precision` significant digits: the
// digits without trailing zeros, and the decimal exponent of the first one.
struct Decimal {
    std::array<char, 40> digits{};
    int count = 0;  // 0 for a zero value
    int exponent = 0;
    bool negative = false;
};

// Digits of a finite nonzero value correctly rounded (halves to even) by
// MPFR: `count` digits (1 to 32), exponent of the first.
Decimal MpfrDigits(ExtendedBits value, int count, mpfr_rnd_t rounding = MPFR_RNDN)
{
    const ModelFaultsKept guard;  // MPFR's own arithmetic is not the model's
    Decimal d;
    MPFR_DECL_INIT(x, 64);
    detail::SetMpfr(x, value);
    std::array<char, 40> buf;  // sign, 32 digits, terminator
    mpfr_exp_t exponent = 0;
    mpfr_get_str(buf.data(), &exponent, 10, static_cast<std::size_t>(count), x, rounding);
    const char* p = buf.data();
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p != '\0'; ++p)
        d.digits[static_cast<std::size_t>(d.count++)] = *p;
    d.exponent = static_cast<int>(exponent) - 1;  // MPFR's digits stand for 0.ddd * 10^exponent
    return d;
}

// The general, slower path: MPFR's exact conversion.
Decimal RoundToDigitsExactly(Extended value, int precision) { return MpfrDigits(BitsOf(value), precision); }

using u128 = unsigned __int128;

constexpr std::uint64_t Pow5(int n)
{
    std::uint64_t r = 1;
    for (int k = 0; k < n; ++k)
        r *= 5;
    return r;
}

constexpr int kMaxPow5 = 27;  // 5^27 < 2^63
constexpr auto kPow5 = [] {
    std::array<std::uint64_t, kMaxPow5 + 1> t{};
    for (int k = 0; k <= kMaxPow5; ++k)
        t[static_cast<std::size_t>(k)] = Pow5(k);
    return t;
}();

constexpr auto kPow10 = [] {
    std::array<std::uint64_t, 20> t{};
    std::uint64_t r = 1;
    for (auto& v : t) {
        v = r;
        r *= 10;
    }
    return t;
}();

// n / divisor rounded to nearest, halves to even.
u128 DivideRounded(u128 n, u128 divisor)
{
    if ((n >> 64) == 0 && (divisor >> 64) == 0) {
        const auto n64 = static_cast<std::uint64_t>(n);
        const auto d64 = static_cast<std::uint64_t>(divisor);
        std::uint64_t q = n64 / d64;
        const std::uint64_t rem = n64 % d64;
        const std::uint64_t other = d64 - rem;
        if (rem > other || (rem == other && (q & 1)))
            ++q;
        return q;
    }
    u128 q = n / divisor;
    const u128 rem = n % divisor;
    const u128 other = divisor - rem;
    if (rem > other || (rem == other && (q & 1)))
        ++q;
    return q;
}

// The integer nearest m * 2^e * 10^scale (halves to even), exactly, when the
// 128-bit arithmetic allows it.
std::optional<u128> ScaledRounded(std::uint64_t m, int e, int scale)
{
    if (scale >= 0) {
        if (scale > kMaxPow5)
            return std::nullopt;
        // m * 5^s * 2^(e + s): a product of at most 127 bits, then a shift.
        const u128 product = static_cast<u128>(m) * kPow5[static_cast<std::size_t>(scale)];
        const int shift = e + scale;
        if (shift >= 0)
            return shift < 64 && (product >> (127 - shift)) == 0 ? std::optional<u128>(product << shift) : std::nullopt;
        if (shift <= -127)
            return std::nullopt;
        // Division by a power of two: a shift, rounded on the bits shifted out.
        const int r = -shift;
        u128 q = product >> r;
        const u128 rem = product & ((static_cast<u128>(1) << r) - 1);
        const u128 half = static_cast<u128>(1) << (r - 1);
        if (rem > half || (rem == half && (q & 1)))
            ++q;
        return q;
    }
    const int t = -scale;
    if (t > kMaxPow5)
        return std::nullopt;
    // m * 2^(e - t) / 5^t
    const int shift = e - t;
    const u128 five = kPow5[static_cast<std::size_t>(t)];
    if (shift >= 0) {
        if (shift >= 64)
            return std::nullopt;
        return DivideRounded(static_cast<u128>(m) << shift, five);
    }
    if (shift <= -64)
        return std::nullopt;
    return DivideRounded(m, five << -shift);
}

// The common case without the general conversion: a normal value whose
// digits come out of 128-bit integer arithmetic exactly.
std::optional<Decimal> RoundToDigitsFast(Extended value, int precision)
{
    if (precision > 19)
        return std::nullopt;
    const ExtendedBits bits = BitsOf(value);
    const int biased = static_cast<int>(bits.biasedExponent);
    if (biased == 0 || biased == static_cast<int>(kExtendedMaxBiased) || !(bits.significand >> 63))
        return std::nullopt;  // zero, subnormal, infinite or not a number
    const int e = biased - kExtendedBias - 63;
    // Decimal exponent of the value, floor((biased - kExtendedBias) * log10(2)) give
    // or take one: 78913 / 2^18 is log10(2) within 8e-7.
    int d = ((biased - kExtendedBias) * 78913) >> 18;
    const u128 low = kPow10[static_cast<std::size_t>(precision - 1)];
    const u128 high = kPow10[static_cast<std::size_t>(precision)];
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<u128> q = ScaledRounded(bits.significand, e, precision - 1 - d);
        if (!q)
            return std::nullopt;
        u128 digits = *q;
        if (digits < low) {
            --d;
            continue;
        }
        if (digits > high) {
            ++d;
            continue;
        }
        if (digits == high) {  // rounded up to the next power of ten
            digits = low;
            ++d;
        }
        auto digits64 = static_cast<std::uint64_t>(digits);  // below 10^19
        Decimal out;
        out.negative = bits.negative;
        out.exponent = d;
        out.count = precision;
        for (int k = precision - 1; k >= 0; --k) {
            out.digits[static_cast<std::size_t>(k)] = static_cast<char>('0' + static_cast<int>(digits64 % 10));
            digits64 /= 10;
        }
        return out;
    }
    return std::nullopt;
}

// Decimal digits of a finite value rounded to `precision` significant
// digits, without trailing zeros.
Decimal RoundToDigits(Extended value, int precision)
{
    Decimal d;
    if (value == 0)
        return d;
    if (const std::optional<Decimal> fast = RoundToDigitsFast(value, precision))
        d = *fast;
    else
        d = RoundToDigitsExactly(value, precision);
    while (d.count > 0 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0')
        --d.count;
    if (d.count == 0)
        d.negative = false;  // zero, negative zero included, reads "0"
    return d;
}

// Reads a decimal text in MPFR's form ("-12.5e-3"), correctly rounded to the
// extended format; nothing when it lies beyond the largest value, zero (with
// the sign) below the smallest normal.
std::optional<ExtendedBits> ReadDecimal(const char* text)
{
    const ModelFaultsKept guard;
    MPFR_DECL_INIT(x, 64);
    mpfr_strtofr(x, text, nullptr, 10, MPFR_RNDN);
    if (mpfr_inf_p(x) || (!mpfr_zero_p(x) && mpfr_get_exp(x) > 16384))
        return std::nullopt;
    if (mpfr_zero_p(x) || mpfr_get_exp(x) < -16381)
        return ExtendedBits{mpfr_signbit(x) != 0, 0, 0};
    return detail::GetMpfr(x);
}

// The decimal's text in MPFR's form.
std::string MpfrText(const Decimal& d)
{
    std::string text;
    if (d.negative)
        text += '-';
    text.append(d.digits.data(), static_cast<std::size_t>(d.count));
    text += 'e';
    text += std::to_string(d.exponent - (d.count - 1));
    return text;
}

bool ReadsBackAs(const Decimal& d, ExtendedBits bits)
{
    const ModelFaultsKept guard;
    MPFR_DECL_INIT(x, 64);
    const detail::ExtendedExponentRange range;
    const int inexact = mpfr_strtofr(x, MpfrText(d).c_str(), nullptr, 10, MPFR_RNDN);
    mpfr_subnormalize(x, inexact, MPFR_RNDN);
    return !mpfr_inf_p(x) && !mpfr_zero_p(x) && detail::GetMpfr(x) == bits;
}

// Whether the decimal lies below the value in magnitude.
bool DigitsBelow(const Decimal& d, ExtendedBits bits)
{
    const ModelFaultsKept guard;
    MPFR_DECL_INIT(x, 64);
    MPFR_DECL_INIT(decimal, 128);
    detail::SetMpfr(x, bits);
    mpfr_strtofr(decimal, MpfrText(d).c_str(), nullptr, 10, MPFR_RNDN);
    return mpfr_cmpabs(decimal, x) < 0;
}

// Decimal digits as the public type: without trailing zeros.
DecimalDigits DigitsOf(const Decimal& d)
{
    int count = d.count;
    while (count > 0 && d.digits[static_cast<std::size_t>(count - 1)] == '0')
        --count;
    DecimalDigits out;
    out.digits.assign(d.digits.data(), static_cast<std::size_t>(count));
    out.exponent = count > 0 ? d.exponent : 0;
    out.negative = d.negative;
    return out;
}

// The number of decimal digits of n >= 0.
int DecimalLength(int n)
{
    int length = 1;
    for (; n >= 10; n /= 10)
        ++length;
    return length;
}

// The form std::to_chars gives without a format: plain decimal unless the
// scientific form is shorter, an integer in plain decimal with all its digits
// (`integerDigits(count)`: the value's digits rounded to `count`, exact for an
// integer of that many digits).
template <class IntegerDigits>
ShortestDecimal ChooseForm(DecimalDigits d, const IntegerDigits& integerDigits)
{
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    const int scientificLength = 1 + (n > 1 ? n : 0) + 2 + std::max(2, DecimalLength(e < 0 ? -e : e));
    const int plainLength = e >= 0 ? (n <= e + 1 ? e + 1 : n + 1) : 2 + (-e - 1) + n;
    if (plainLength > scientificLength)
        return {std::move(d), true};
    if (n < e + 1)
        d = integerDigits(e + 1);
    return {std::move(d), false};
}

}  // namespace

std::string FormatGeneral(Extended value, int precision, char decimalSeparator)
{
    if (IsNaN(value))
        return "NAN";
    if (IsInf(value))
        return BitsOf(value).negative ? "-INF" : "INF";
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
    if (e >= -5 && e < precision) {
        if (e < 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out.append(d.digits.data(), static_cast<std::size_t>(d.count));
        } else {
            const int integerDigits = e + 1;
            for (int k = 0; k < integerDigits; ++k)
                out += k < d.count ? d.digits[k] : '0';
            if (d.count > integerDigits) {
                out += decimalSeparator;
                out.append(d.digits.data() + integerDigits, static_cast<std::size_t>(d.count - integerDigits));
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
        const auto r = std::to_chars(exp.data(), exp.data() + exp.size(), e < 0 ? -e : e);
        out.append(exp.data(), r.ptr);
    }
    return out;
}

std::string IntToStr(long long value)
{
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

Extended StrToFloat(std::string_view text, char decimalSeparator)
{
    const auto fail = [&]() -> Extended { throw EConvertError(ConvertErrorMessage(text)); };

    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;

    // Check the grammar and copy the number in the form MPFR reads:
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
    bool anyDigit = false;
    bool anyNonzero = false;
    bool separatorSeen = false;
    std::uint64_t significand = 0;  // the first 19 significant digits
    int significantDigits = 0;
    int fractionDigits = 0;  // of those, after the separator
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0')
                anyNonzero = true;
            if (anyNonzero && ++significantDigits <= 19) {
                significand = significand * 10 + static_cast<std::uint64_t>(c - '0');
                fractionDigits += separatorSeen;
            } else if (!anyNonzero) {
                fractionDigits += separatorSeen;
            }
            normal += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            normal += '.';
        } else {
            break;
        }
    }
    if (!anyDigit)
        return fail();

    long long exponent = 0;  // saturated: beyond 10^9 only its sign matters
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
        if (i == end)
            return fail();
        for (; i < end; ++i) {
            if (!IsDigit(text[i]))
                return fail();
            normal += text[i];
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    // Few digits and a small power of ten: both are exact in the extended
    // format, so one multiplication or division rounds correctly.
    const long long scale = exponent - fractionDigits;
    if (significantDigits <= 19 && scale >= -27 && scale <= 27) {
        const std::size_t k = static_cast<std::size_t>(scale < 0 ? -scale : scale);
        const Extended digits = Extended(significand);
        const Extended power = Extended(kPow5[k]) * Extended(std::uint64_t{1} << k);
        const Extended magnitudeValue = scale < 0 ? digits / power : digits * power;
        return negative ? -magnitudeValue : magnitudeValue;
    }

    // A zero, or an exponent so far out that the digits cannot bring the
    // value back into range (MPFR's reading of such exponents saturates).
    if (!anyNonzero || exponent <= -1'000'000'000)
        return negative ? -Extended(0) : Extended(0);
    if (exponent >= 1'000'000'000)
        return fail();
    // Too large is an error; too small for a normal value reads as zero.
    const std::optional<ExtendedBits> value = ReadDecimal(normal.c_str());
    if (!value)
        return fail();
    return ExtendedFromBits(*value);
}

DecimalDigits RoundedDigits(Extended value, int precision)
{
    return DigitsOf(RoundToDigits(value, std::clamp(precision, 1, 32)));
}

std::string WriteDecimal(const DecimalDigits& decimal, bool scientific)
{
    const std::string& digits = decimal.digits;
    const int n = static_cast<int>(digits.size());
    const int e = decimal.exponent;
    std::string out;
    out.reserve(static_cast<std::size_t>(n + (e < 0 ? -e : e)) + 8);
    if (decimal.negative)
        out += '-';
    if (n == 0)
        return out + "0";
    const auto append = [&](int from, int to) {
        out.append(digits, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    };
    if (!scientific) {
        if (e < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-e - 1), '0');
            append(0, n);
        } else if (n <= e + 1) {
            append(0, n);
            out.append(static_cast<std::size_t>(e + 1 - n), '0');
        } else {
            append(0, e + 1);
            out += '.';
            append(e + 1, n);
        }
        return out;
    }
    append(0, 1);
    if (n > 1) {
        out += '.';
        append(1, n);
    }
    out += e < 0 ? "e-" : "e+";
    if (e > -10 && e < 10)
        out += '0';
    std::array<char, 8> exponent;
    out.append(exponent.data(), std::to_chars(exponent.data(), exponent.data() + exponent.size(), e < 0 ? -e : e).ptr);
    return out;
}

std::string ShortestText(double value)
{
    if (std::isnan(value))
        return "nan";
#if SKYCALC_FLOAT_CHARCONV
    std::array<char, 32> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), r.ptr);
#else
    return detail::ShortestTextOfDigits(value);
#endif
}

namespace detail {

std::string ShortestTextOfDigits(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    const ShortestDecimal shortest = ShortestDigits(value);
    return WriteDecimal(shortest.decimal, shortest.scientific);
}

}  // namespace detail

ShortestDecimal ShortestDigits(double value)
{
    DecimalDigits d;
    d.negative = std::signbit(value);
    if (value == 0)
        return {d, false};
    ScientificDigits shortest = ShortestScientific(value);
    d.digits = std::move(shortest.digits);
    d.exponent = shortest.exponent;
    return ChooseForm(std::move(d), [value](int count) { return RoundedDigits(value, count); });
}

std::string ShortestText(SoftExtended value)
{
    if (value.IsNaN())
        return "nan";
    if (value.IsInf())
        return BitsOf(value).negative ? "-inf" : "inf";
    const ShortestDecimal shortest = ShortestDigits(value);
    return WriteDecimal(shortest.decimal, shortest.scientific);
}

namespace {

// The shortest text of a value read from a decimal of at most 15 significant
// digits (a droplet size as typed, or as the window writes it), without
// MPFR: its 15 digits, when they read back as the value. No shorter decimal
// reads back then: two decimals of at most 15 significant digits lie at least
// 10^-15 of their size apart, and every decimal that reads back as a normal
// value lies within 2^-64 of it.
std::optional<ShortestDecimal> ShortDecimalDigits(ExtendedBits bits)
{
    if (bits.biasedExponent == 0 || bits.biasedExponent == kExtendedMaxBiased)
        return std::nullopt;
    const Extended value = ExtendedFromBits(bits);
    DecimalDigits d = RoundedDigits(value, kGeneralPrecision);
    std::string text = d.negative ? "-" : "";
    text += d.digits;
    text += 'e';
    text += std::to_string(d.exponent - (static_cast<int>(d.digits.size()) - 1));
    try {
        if (BitsOf(StrToFloat(text, '.')) != bits)
            return std::nullopt;
    } catch (const EConvertError&) {  // rounded beyond the largest value
        return std::nullopt;
    }
    return ChooseForm(std::move(d), [value](int count) { return RoundedDigits(value, count); });
}

}  // namespace

ShortestDecimal ShortestDigits(SoftExtended value)
{
    const ExtendedBits bits = BitsOf(value);
    if (value.IsZero())
        return {DecimalDigits{{}, 0, bits.negative}, false};
    if (std::optional<ShortestDecimal> shortest = ShortDecimalDigits(bits))
        return *std::move(shortest);
    // A decimal of `count` digits that reads back as the value, if any: the
    // nearest, or else the other one bracketing the value (inside the round
    // trip only where the gap below is half the gap above). Whether one exists
    // only grows with the count, so the shortest is found by bisection; 21
    // digits always suffice for a 64-bit significand.
    const auto attempt = [&](int count, Decimal& out) {
        Decimal d = MpfrDigits(bits, count);
        if (!ReadsBackAs(d, bits)) {
            d = MpfrDigits(bits, count, DigitsBelow(d, bits) ? MPFR_RNDA : MPFR_RNDZ);
            if (!ReadsBackAs(d, bits))
                return false;
        }
        out = d;
        return true;
    };
    // `d` always holds the digits of the last count that read back, `high`.
    Decimal d;
    int low = 1;
    int high = 21;
    attempt(high, d);
    while (low < high) {
        const int middle = (low + high) / 2;
        if (attempt(middle, d))
            high = middle;
        else
            low = middle + 1;
    }
    return ChooseForm(DigitsOf(d), [bits](int count) { return DigitsOf(MpfrDigits(bits, count)); });
}

std::string ShortestText(long double value) { return ShortestText(SoftExtended(value)); }
ShortestDecimal ShortestDigits(long double value) { return ShortestDigits(SoftExtended(value)); }

}  // namespace numeric
