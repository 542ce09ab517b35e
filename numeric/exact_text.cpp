#include "numeric/exact_text.h"

#include "numeric/double_text.h"
#include "numeric/numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <cmath>
#include <optional>

namespace numeric {
namespace {

// The window's number of significant digits, and one more: where a tie of
// them stands.
constexpr std::size_t kWindowDigits = kGeneralPrecision;
constexpr std::size_t kTieDigits = kWindowDigits + 1;

// Digits that always read back exactly: a double's and an extended value's.
constexpr int kDoubleDigits = 17;
constexpr int kExtendedDigits = 21;

// A decimal rounded to `count` significant digits, halves to even: the
// decimal's own value, so a 5 followed by nothing is a true tie.
DecimalDigits Rounded(DecimalDigits d, std::size_t count)
{
    if (d.digits.size() <= count)
        return d;
    const bool beyondHalf = d.digits.find_first_not_of('0', count + 1) != std::string::npos;
    const char next = d.digits[count];
    d.digits.resize(count);
    if (next > '5' || (next == '5' && (beyondHalf || (d.digits.back() - '0') % 2 == 1))) {
        std::size_t k = count;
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

bool ReadsBackAs(const DecimalDigits& d, double value)
{
    std::string text = d.negative ? "-" : "";
    text += d.digits;
    text += 'e';
    text += std::to_string(d.exponent - (static_cast<int>(d.digits.size()) - 1));
    const std::optional<double> read = ReadDecimal(text);
    return read && *read == value;
}

// The value in the general format with as few digits, from `fromDigits` on,
// as round to the window's digits as the value does.
template <class Value>
std::string GeneralText(Value value, const DecimalDigits& window, int fromDigits)
{
    int digits = fromDigits;
    while (digits < 32 && Rounded(RoundedDigits(value, digits), kWindowDigits) != window)
        ++digits;
    return FormatGeneral(value, digits, '.');
}

template <class Value>
std::string Exact(Value value)
{
    const ShortestDecimal shortest = ShortestDigits(value);
    const DecimalDigits& d = shortest.decimal;
    // Most texts do not stand on a tie: nothing to look at.
    if (d.digits.size() != kTieDigits || d.digits.back() != '5')
        return WriteDecimal(d, shortest.scientific);
    const DecimalDigits window = RoundedDigits(value, static_cast<int>(kWindowDigits));
    if (Rounded(d, kWindowDigits) == window)
        return WriteDecimal(d, shortest.scientific);
    if constexpr (std::is_same_v<Value, double>) {
        // Halves to even rounded the tie up when its 15th digit is odd: the
        // value lies below it then, else above.
        const bool below = (d.digits[kWindowDigits - 1] - '0') % 2 == 1;
        DecimalDigits nearer = d;
        nearer.digits.back() = below ? '4' : '6';
        if (ReadsBackAs(nearer, value))
            return WriteDecimal(nearer, shortest.scientific);
        nearer.digits.back() = below ? '4' : '5';
        nearer.digits += below ? '9' : '1';
        if (ReadsBackAs(nearer, value))
            return WriteDecimal(nearer, shortest.scientific);
        return GeneralText(value, window, kDoubleDigits);
    } else {
        return GeneralText(value, window, kExtendedDigits);
    }
}

// Whether the shortest text of a double, as std::to_chars writes it, has the
// significant digits of a tie of the window's digits: 16, the last a 5. They
// are the digits before an exponent, without the leading zeros nor the
// trailing zeros of an integer written plainly (a fraction ends in a nonzero
// digit). Nine texts in ten end in another digit.
bool MayStandOnTie(std::string_view text)
{
    std::string_view mantissa = text.substr(0, text.find('e'));
    while (!mantissa.empty() && mantissa.back() == '0')
        mantissa.remove_suffix(1);
    if (mantissa.empty() || mantissa.back() != '5')
        return false;
    mantissa.remove_prefix(std::min(mantissa.find_first_of("123456789"), mantissa.size()));
    const std::size_t points = mantissa.find('.') == std::string_view::npos ? 0 : 1;
    return mantissa.size() - points == kTieDigits;
}

}  // namespace

void ExactText(double value, std::string& text)
{
    if (std::isfinite(value) && value != 0) {
        // The shortest text is the exact text unless it stands on a tie.
#if SKYCALC_FLOAT_CHARCONV
        std::array<char, 32> buffer;
        const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
        const std::string_view shortest(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
#else
        const std::string shortest = ShortestText(value);
#endif
        if (!MayStandOnTie(shortest)) {
            text.assign(shortest);
            return;
        }
        text = Exact(value);
        return;
    }
    text = ShortestText(value);
}

std::string ExactText(double value)
{
    std::string text;
    ExactText(value, text);
    return text;
}

std::string ExactText(Extended value)
{
    if (IsNaN(value) || IsInf(value) || value == Extended(0))
        return ShortestText(value);
    return Exact(value);
}

}  // namespace numeric
