#include "atmosphere/model/droplets.h"

#include "numeric/faults.h"
#include "numeric/numtext.h"

using numeric::Extended;
using numeric::Store;

namespace atmosphere {

DropletReading ReadDroplet(std::string_view text, char decimalSeparator)
{
    numeric::ClearFpuFaults();
    DropletReading reading;
    reading.millimetres = numeric::StrToFloat(text, decimalSeparator);
    const double typed = Store(0.001L * reading.millimetres);
    double tgoutte = typed;
    if (Extended(tgoutte) < kSmallestDroplet)
        tgoutte = Store(kSmallestDroplet);
    if (Extended(tgoutte) > kLargestDroplet)
        tgoutte = Store(kLargestDroplet);
    reading.tgoutte = tgoutte;
    reading.clamped = tgoutte != typed;
    return reading;
}

std::string ClampedSizesText(std::size_t clamped)
{
    if (clamped == 0)
        return {};
    if (clamped == 1)
        return "1 taille de goutte ramenée entre 0,1 et 2 mm";
    return std::to_string(clamped) + " tailles de goutte ramenées entre 0,1 et 2 mm";
}

Extended DropletCount(const LayerColumn& c, int i, double tgoutte)
{
    return Extended(c.rhoi[i]) * 1000.0L * (Extended(c.zetah2ols[i]) / 18.0L * 3.0L) * 6e23L * kMoleculeVolume /
           (Extended(0.5236L) * tgoutte * tgoutte * tgoutte);
}

}  // namespace atmosphere
