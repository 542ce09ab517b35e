/*
 * Shortens a number's text to a box's width, by cutting or by lowering the precision.
 */
#include "atmosphere/catalogue/box_text.h"

#include "numeric/numtext.h"

namespace atmosphere {

std::string CutNumberText(numeric::Extended value, std::size_t width, char decimalSeparator)
{
    std::string text = numeric::FloatToStr(value, decimalSeparator);
    if (width == 0 || text.size() <= width)
        return text;
    const std::size_t separator = text.find(decimalSeparator);
    // Cutting must lose neither an exponent nor an integer digit. At width 6, "1234.5678" becomes
    // "1234.5", truncated and not rounded.
    if (text.find('E') == std::string::npos && separator != std::string::npos && separator < width) {
        text.resize(width);
        return text;
    }
    for (int precision = numeric::kGeneralPrecision - 1; precision > 1; --precision) {
        text = numeric::FormatGeneral(value, precision, decimalSeparator);
        if (text.size() <= width)
            return text;
    }
    // One digit is the last resort, returned even when wider than the box.
    return numeric::FormatGeneral(value, 1, decimalSeparator);
}

}  // namespace atmosphere
