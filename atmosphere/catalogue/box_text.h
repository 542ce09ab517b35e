// The text of a layer's figure in its box on the window: the number as the
// window writes it, cut to the most characters the figure's box shows.
#pragma once

#include "atmosphere/catalogue/catalogue.h"
#include "numeric/extended.h"

#include <cstddef>
#include <string>

namespace atmosphere {

// `value` written with `decimalSeparator`, at most `width` characters (0: the
// whole text): the number text when it fits; else its first `width`
// characters when only fraction digits are lost; else the number at the
// highest precision whose text fits.
std::string CutNumberText(numeric::Extended value, std::size_t width, char decimalSeparator);

// A layer's figure of `field` as its box shows it.
inline std::string BoxText(const Field& field, numeric::Extended value, char decimalSeparator)
{
    return CutNumberText(value, field.boxWidth, decimalSeparator);
}

}  // namespace atmosphere
