#include "numeric/double_text.h"

#include "numeric/faults.h"
#include "numeric/shortest_digits.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gmp.h>
#include <mpfr.h>

namespace numeric {
namespace {

// A decimal text split into its parts: the significant digits as written
// (leading zeros dropped), and the power of ten of the last of them.
struct DecimalParts {
    bool negative = false;
    std::string digits;
    long long scale = 0;
};

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exponents beyond this much are taken as this much: far beyond any double,
// whatever the number of digits a text has.
constexpr long long kExponentLimit = 1000000000;

std::optional<DecimalParts> PartsOf(std::string_view text)
{
    DecimalParts parts;
    std::size_t k = 0;
    if (k < text.size() && text[k] == '-') {
        parts.negative = true;
        ++k;
    }
    bool anyDigit = false, point = false;
    long long fractionDigits = 0;
    for (; k < text.size(); ++k) {
        const char c = text[k];
        if (IsDigit(c)) {
            anyDigit = true;
            if (point)
                ++fractionDigits;
            if (c != '0' || !parts.digits.empty())
                parts.digits += c;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    long long exponent = 0;
    if (k < text.size()) {
        if (text[k] != 'e' && text[k] != 'E')
            return std::nullopt;
        ++k;
        bool negativeExponent = false;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            negativeExponent = text[k++] == '-';
        if (k == text.size())
            return std::nullopt;
        for (; k < text.size(); ++k) {
            if (!IsDigit(text[k]))
                return std::nullopt;
            exponent = std::min(kExponentLimit, exponent * 10 + (text[k] - '0'));
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    parts.scale = exponent - fractionDigits;
    return parts;
}

// MPFR's exponent range narrowed to the double format's for the life of the
// object: with precision 53 and mpfr_subnormalize, results round as doubles
// do, gradual underflow included.
class DoubleExponentRange {
public:
    DoubleExponentRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    ~DoubleExponentRange()
    {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    DoubleExponentRange(const DoubleExponentRange&) = delete;
    DoubleExponentRange& operator=(const DoubleExponentRange&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

// An integer of GMP for one scope.
struct Integer {
    mpz_t z;
    Integer() { mpz_init(z); }
    ~Integer() { mpz_clear(z); }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;
};

// The double nearest digits × 10^scale (digits a nonnegative integer in
// `digits`): nothing where a nonzero value rounds to infinity or zero.
std::optional<double> Nearest(const mpz_t digits, long long scale)
{
    if (mpz_sgn(digits) == 0)
        return 0.0;
    // The value lies below 10^(length + scale) and from 10^(length - 2 + scale) on.
    const long long length = static_cast<long long>(mpz_sizeinbase(digits, 10));
    if (length + scale > 311 || length + scale < -330)
        return std::nullopt;
    const DoubleExponentRange range;
    MPFR_DECL_INIT(result, 53);
    Integer power;
    mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
    int inexact = 0;
    if (scale >= 0) {
        mpz_mul(power.z, power.z, digits);
        inexact = mpfr_set_z(result, power.z, MPFR_RNDN);
    } else {
        mpq_t fraction;
        mpq_init(fraction);
        mpq_set_num(fraction, digits);
        mpq_set_den(fraction, power.z);
        mpq_canonicalize(fraction);
        inexact = mpfr_set_q(result, fraction, MPFR_RNDN);
        mpq_clear(fraction);
    }
    mpfr_subnormalize(result, inexact, MPFR_RNDN);
    const double value = mpfr_get_d(result, MPFR_RNDN);
    if (std::isinf(value) || value == 0)
        return std::nullopt;
    return value;
}

}  // namespace

namespace detail {

std::optional<double> ReadDecimalComputed(std::string_view text)
{
    const std::optional<DecimalParts> parts = PartsOf(text);
    if (!parts)
        return std::nullopt;
    const ModelFaultsKept guard;  // GMP's and MPFR's arithmetic is not the model's
    Integer digits;
    if (!parts->digits.empty())
        mpz_set_str(digits.z, parts->digits.c_str(), 10);
    const std::optional<double> magnitude = Nearest(digits.z, parts->scale);
    if (!magnitude)
        return std::nullopt;
    return parts->negative ? -*magnitude : *magnitude;
}

ScientificDigits ShortestScientificComputed(double value)
{
    const ModelFaultsKept guard;  // GMP's and MPFR's arithmetic is not the model's
    ScientificDigits out;
    out.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    MPFR_DECL_INIT(exact, 53);
    mpfr_set_d(exact, magnitude, MPFR_RNDN);
    // The value's n digits rounded to nearest, n = 1, 2, ...: the first n for
    // which these digits, or their neighbours one unit in the last digit
    // away, read back as the value (near a power of two the interval that
    // reads back is lopsided), the nearest of those that do.
    for (std::size_t n = 1; n <= 17; ++n) {
        std::array<char, 24> buffer{};
        mpfr_exp_t exponent = 0;
        mpfr_get_str(buffer.data(), &exponent, 10, n, exact, MPFR_RNDN);
        const long long scale = static_cast<long long>(exponent) - static_cast<long long>(n);
        Integer nearest, candidate, best, distance, bestDistance, scaledValue, power;
        mpz_set_str(nearest.z, buffer.data(), 10);
        // The distances are compared as integers: value × 10^-scale exactly
        // for scale < 0 (a double has at most 1074 binary places), and
        // candidates × 10^scale for scale >= 0.
        mpfr_exp_t binaryExponent = 0;
        Integer mantissa;
        binaryExponent = mpfr_get_z_2exp(mantissa.z, exact);  // value = mantissa × 2^binaryExponent
        bool found = false;
        for (const int step : {0, -1, 1}) {
            if (step < 0)
                mpz_sub_ui(candidate.z, nearest.z, 1);
            else
                mpz_add_ui(candidate.z, nearest.z, static_cast<unsigned long>(step));
            if (mpz_sgn(candidate.z) <= 0)
                continue;
            const std::optional<double> read = Nearest(candidate.z, scale);
            if (!read || *read != magnitude)
                continue;
            // |candidate × 10^scale − mantissa × 2^binaryExponent|, both sides
            // multiplied by 10^max(0, −scale) × 2^max(0, −binaryExponent).
            mpz_set(scaledValue.z, mantissa.z);
            mpz_set(distance.z, candidate.z);
            if (scale >= 0) {
                mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(scale));
                mpz_mul(distance.z, distance.z, power.z);
            } else {
                mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(-scale));
                mpz_mul(scaledValue.z, scaledValue.z, power.z);
            }
            if (binaryExponent >= 0)
                mpz_mul_2exp(scaledValue.z, scaledValue.z, static_cast<mp_bitcnt_t>(binaryExponent));
            else
                mpz_mul_2exp(distance.z, distance.z, static_cast<mp_bitcnt_t>(-binaryExponent));
            mpz_sub(distance.z, distance.z, scaledValue.z);
            mpz_abs(distance.z, distance.z);
            if (!found || mpz_cmp(distance.z, bestDistance.z) < 0) {
                mpz_set(best.z, candidate.z);
                mpz_set(bestDistance.z, distance.z);
                found = true;
            }
        }
        if (!found)
            continue;
        std::array<char, 24> text{};
        mpz_get_str(text.data(), 10, best.z);
        std::string digits(text.data());
        out.exponent = static_cast<int>(static_cast<long long>(digits.size()) - 1 + scale);
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        out.digits = std::move(digits);
        return out;
    }
    // Seventeen digits always read back: not reached for a finite nonzero double.
    out.digits = '0';
    return out;
}

}  // namespace detail

#if SKYCALC_FLOAT_CHARCONV

ScientificDigits ShortestScientific(double value)
{
    ScientificDigits out;
    out.negative = std::signbit(value);
    // "-d.ddde-XX"
    std::array<char, 32> buffer;
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const char* p = buffer.data() + (out.negative ? 1 : 0);
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (IsDigit(*p))
            out.digits += *p;
    }
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.pop_back();
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, out.exponent);
    return out;
}

std::optional<double> ReadDecimal(std::string_view text)
{
    // The one form both ways read; std::from_chars reads more (inf, nan).
    if (!PartsOf(text))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

#else

ScientificDigits ShortestScientific(double value)
{
    ScientificDigits out;
    out.negative = std::signbit(value);
    const ShortestDecimal64 shortest = ShortestDecimalOf(std::fabs(value));
    std::array<char, 24> buffer;
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), shortest.digits).ptr;
    out.digits.assign(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    out.exponent = shortest.exponent + static_cast<int>(out.digits.size()) - 1;
    return out;
}

std::optional<double> ReadDecimal(std::string_view text) { return detail::ReadDecimalComputed(text); }

#endif

bool IsDecimalNumber(std::string_view text, char mark)
{
    std::size_t k = 0;
    const auto digits = [&] {
        const std::size_t start = k;
        while (k < text.size() && IsDigit(text[k]))
            ++k;
        return k - start;
    };
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        ++k;
    std::size_t mantissa = digits();
    if (k < text.size() && text[k] == mark) {
        ++k;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        ++k;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        if (digits() == 0)
            return false;
    }
    return k == text.size();
}

DecimalNumber ReadDecimalNumber(std::string_view text, char mark)
{
    if (!IsDecimalNumber(text, mark))
        return {DecimalNumber::NotANumber, 0};
    std::string plain(text.starts_with('+') ? text.substr(1) : text);
    for (char& c : plain) {
        if (c == mark)
            c = '.';
    }
    const std::optional<double> value = ReadDecimal(plain);
    if (!value)
        return {DecimalNumber::OutOfRange, 0};
    return {DecimalNumber::Value, *value};
}

}  // namespace numeric
