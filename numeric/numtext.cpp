#include "numeric/numtext.h"

#include "numeric/errors.h"
#include "numeric/faults.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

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

// The general, slower path: the standard library's exact conversion.
Decimal RoundToDigitsExactly(long double value, int precision)
{
    Decimal d;
    // "-d.ddddde-xxxx" fits in 64 characters for precision up to 32.
    std::array<char, 64> buf;
    const FpuFlagsGuard guard;  // the conversion's own arithmetic is not the model's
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
    d.exponent = exponent;
    return d;
}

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
            return shift < 64 && (product >> (127 - shift)) == 0 ? std::optional<u128>(product << shift)
                                                                  : std::nullopt;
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
std::optional<Decimal> RoundToDigitsFast(long double value, int precision)
{
    if (precision > 19)
        return std::nullopt;
    struct {
        std::uint64_t mantissa;
        std::uint16_t signExponent;
    } bits{};
    static_assert(sizeof(long double) >= 10);
    std::memcpy(&bits, &value, 10);
    const int biased = bits.signExponent & 0x7FFF;
    if (biased == 0 || biased == 0x7FFF || !(bits.mantissa >> 63))
        return std::nullopt;  // zero, subnormal, infinite or not a number
    const int e = biased - 16383 - 63;
    // Decimal exponent of the value, possibly one too small.
    int d = static_cast<int>(std::floor((biased - 16383) * 0.30102999566398119521L));
    const u128 low = kPow10[static_cast<std::size_t>(precision - 1)];
    const u128 high = kPow10[static_cast<std::size_t>(precision)];
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<u128> q = ScaledRounded(bits.mantissa, e, precision - 1 - d);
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
        out.negative = (bits.signExponent & 0x8000) != 0;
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
Decimal RoundToDigits(long double value, int precision)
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

}  // namespace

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

long double StrToFloat(std::string_view text, char decimalSeparator)
{
    const auto fail = [&]() -> long double { throw EConvertError(ConvertErrorMessage(text)); };

    std::size_t begin = 0;
    std::size_t end = text.size();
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
    int integerDigits = 0;   // significant digits before the separator
    int leadingZeros = 0;    // zeros after the separator before the first nonzero digit
    bool anyDigit = false;
    bool anyNonzero = false;
    bool separatorSeen = false;
    std::uint64_t significand = 0;  // the first 19 significant digits
    int significantDigits = 0;
    int fractionDigits = 0;         // of those, after the separator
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
            if (!separatorSeen && anyNonzero)
                ++integerDigits;
            if (separatorSeen && !anyNonzero)
                ++leadingZeros;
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
        const long double digits = static_cast<long double>(significand);
        const long double power = static_cast<long double>(kPow5[static_cast<std::size_t>(scale < 0 ? -scale : scale)]) *
                                  static_cast<long double>(std::uint64_t{1} << (scale < 0 ? -scale : scale));
        const long double magnitudeValue = scale < 0 ? digits / power : digits * power;
        return negative ? -magnitudeValue : magnitudeValue;
    }

    long double value = 0;
    std::from_chars_result res;
    {
        // An out-of-range text is reported below, not as a floating-point fault.
        const FpuFlagsGuard guard;
        res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    }
    if (res.ec == std::errc() && res.ptr == normal.data() + normal.size())
        return value;
    if (res.ec != std::errc::result_out_of_range)
        return fail();
    // Out of range: too small reads as zero, too large is an error. The first
    // significant digit stands at 10^magnitude.
    const long long magnitude =
        (integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1)) + exponent;
    if (!anyNonzero || magnitude < 0)
        return negative ? -0.0L : 0.0L;
    return fail();
}

}  // namespace numeric
