#include "atmosphere/model/view.h"

#include "numeric/errors.h"

#include <cstdint>

using numeric::Extended;

namespace atmosphere {

std::uint8_t ColourComponent(Extended v)
{
    const Extended rounded = numeric::NearbyInt(v);  // to nearest, halves to even
    // Outside the integer range rounding is an invalid operation.
    if (!(rounded >= -9223372036854775808.0L && rounded < 9223372036854775808.0L))
        throw numeric::EInvalidOp();
    // A large carbon monoxide or dioxide fraction shades past the deepest
    // red: such a component stays at 0 (and one above 255 at 255).
    if (rounded < 0.0L)
        return 0;
    if (rounded > 255.0L)
        return 255;
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(rounded));
}

Colour BandColour(const LayerColumn& c, int i, int band)
{
    // The shading gain, set afresh before each band.
    const double expimp = 50;
    const Extended k1 = Extended(c.zetaco[i]) * 1000.0L * expimp;
    const Extended k2 = Extended(c.zetaco2[i]) * 1000.0L * expimp;
    // Deliberate: half of k2 is written k2 * 1 / 2, beside k2 * 2 / 3.
    // Multiplying by one is exact: dropping it changes no colour.
    switch (band) {
    case 1: return Colour{255, ColourComponent(255.0L - k1), ColourComponent(255.0L - k1)};
    case 2: return Colour{255, ColourComponent(255.0L - k2 * 1.0L / 2.0L), ColourComponent(255.0L - k2 * 2.0L / 3.0L)};
    default:
        return Colour{255, ColourComponent(255.0L - k2 * 1.0L / 2.0L - k1),
                      ColourComponent(255.0L - k2 * 2.0L / 3.0L - k1)};
    }
}

Colour LabelColour(const LayerColumn& c, int i)
{
    const double T = c.tempi[i];
    Colour colour;
    if (c.zetah2ols[i] == 0)
        colour = Extended(T) > 255.15L ? Colour{0, 0, 125} : kBlue;
    else
        colour = Extended(T) > 273.15L ? Colour{0, 0, 65} : kWhite;
    if (Extended(T) < 90.25L)
        colour = Colour{125, 0, 0};
    if (Extended(T) < 77.45L)
        colour = kRed;
    return colour;
}

}  // namespace atmosphere
