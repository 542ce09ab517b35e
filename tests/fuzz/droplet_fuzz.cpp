// Fuzz target: the droplet-size text. The first byte picks the decimal
// separator, the rest is the text as typed. The conversion never crashes,
// accepts exactly what the grammar below accepts (blanks around; a sign;
// digits with at most one separator and at least one digit; an optional
// exponent), and what it accepts reads as the standard library reads the
// same number written with '.'.
#include "atmosphere/model/droplets.h"
#include "numeric/computation.h"
#include "numeric/errors.h"
#include "numeric/numtext.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The grammar, written independently of the conversion: returns the number
// with '.' as its separator and no leading '+', or an empty string.
std::string Grammar(std::string_view s, char sep)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    std::string out;
    std::size_t k = 0;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
        if (s[k] == '-')
            out += '-';
        ++k;
    }
    std::size_t digits = 0;
    std::size_t seps = 0;
    while (k < s.size() && (Digit(s[k]) || s[k] == sep)) {
        if (s[k] == sep) {
            if (++seps > 1)
                return {};
            out += '.';
        } else {
            ++digits;
            out += s[k];
        }
        ++k;
    }
    if (digits == 0)
        return {};
    if (k == s.size())
        return out;
    if (s[k] != 'e' && s[k] != 'E')
        return {};
    out += 'e';
    ++k;
    if (k < s.size() && (s[k] == '+' || s[k] == '-'))
        out += s[k++];
    if (k == s.size())
        return {};
    for (; k < s.size(); ++k) {
        if (!Digit(s[k]))
            return {};
        out += s[k];
    }
    return out;
}

bool SameValue(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char kSeparators[] = {'.', ',', '.', ',', '\'', '/', '_', 'x'};
    const char sep = kSeparators[data[0] % sizeof kSeparators];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string normal = Grammar(text, sep);
    long double expected = 0;
    bool accept = !normal.empty();
    if (accept) {
        // strtold in the "C" locale (nothing here changes the locale) tells
        // overflow (infinite) from underflow (reads as zero).
        errno = 0;
        const long double strtold_value = std::strtold(normal.c_str(), nullptr);
        if (std::isinf(strtold_value)) {
            accept = false;
        } else if (errno == ERANGE && std::fabs(strtold_value) < 1.0L) {
            expected = normal[0] == '-' ? -0.0L : 0.0L;
        } else {
            const auto r = std::from_chars(normal.data(), normal.data() + normal.size(), expected);
            if (r.ec != std::errc() || r.ptr != normal.data() + normal.size())
                std::abort();
        }
    }

    try {
        const long double value = static_cast<long double>(numeric::StrToFloat(text, sep));
        if (!accept || !SameValue(value, expected))
            std::abort();
    } catch (const numeric::EConvertError& e) {
        if (accept || e.Message() != numeric::ConvertErrorMessage(text))
            std::abort();
    }

    // The size is read as a click reads it: in a computation, whatever the
    // arithmetic above left in the fault flags.
    const numeric::Computation computing;
    try {
        const double tgoutte = atmosphere::DropletSize(text, sep);
        if (!(tgoutte >= 0.0001 && tgoutte <= 0.002))
            std::abort();
        // A thousandth beyond the double range must have been refused.
        if (std::fabs(expected) * 0.001L > 1.0001L * DBL_MAX)
            std::abort();
    } catch (const numeric::EConvertError&) {
        if (accept)
            std::abort();
    } catch (const numeric::EOverflow&) {
        if (!accept || std::fabs(expected) * 0.001L < 0.9999L * DBL_MAX)
            std::abort();
    }
    return 0;
}
