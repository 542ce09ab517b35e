#include "atmosphere/model/view.h"

#include "numeric/errors.h"

#include <cstdint>

using numeric::Extended;

namespace atmosphere {

int ColourComponent(Extended v)
{
    const Extended rounded = numeric::NearbyInt(v);  // to nearest, halves to even
    // Outside the integer range rounding is an invalid operation.
    if (!(rounded >= -9223372036854775808.0L && rounded < 9223372036854775808.0L))
        throw numeric::EInvalidOp();
    return static_cast<int>(static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded)) & 0xFF);
}

platform::TColor BandColour(const LayerColumn& c, int i, int band)
{
    // The shading gain, set afresh before each band.
    const double expimp = 50;
    const Extended k1 = Extended(c.zetaco[i]) * 1000.0L * expimp;
    const Extended k2 = Extended(c.zetaco2[i]) * 1000.0L * expimp;
    switch (band) {
    case 1:
        return platform::RGB(255, ColourComponent(255.0L - k1), ColourComponent(255.0L - k1));
    case 2:
        return platform::RGB(255, ColourComponent(255.0L - k2 * 1.0L / 2.0L),
                             ColourComponent(255.0L - k2 * 2.0L / 3.0L));
    default:
        return platform::RGB(255, ColourComponent(255.0L - k2 * 1.0L / 2.0L - k1),
                             ColourComponent(255.0L - k2 * 2.0L / 3.0L - k1));
    }
}

platform::TColor LabelColour(const LayerColumn& c, int i)
{
    const double T = c.tempi[i];
    platform::TColor colour;
    if (c.zetah2ols[i] == 0)
        colour = Extended(T) > 255.15L ? platform::RGB(0, 0, 125) : platform::clBlue;
    else
        colour = Extended(T) > 273.15L ? platform::RGB(0, 0, 65) : platform::clWhite;
    if (Extended(T) < 90.25L)
        colour = platform::RGB(125, 0, 0);
    if (Extended(T) < 77.45L)
        colour = platform::clRed;
    return colour;
}

}  // namespace atmosphere
