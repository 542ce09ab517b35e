#include "numeric/exact_text.h"

#include "numeric/numtext.h"

#include <charconv>
#include <cmath>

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
    double read = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), read);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && read == value;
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

}  // namespace

std::string ExactText(double value)
{
    if (!std::isfinite(value) || value == 0)
        return ShortestText(value);
    return Exact(value);
}

std::string ExactText(Extended value)
{
    if (IsNaN(value) || IsInf(value) || value == Extended(0))
        return ShortestText(value);
    return Exact(value);
}

}  // namespace numeric
