#include "atmosphere/model/droplets.h"

#include "numeric/faults.h"
#include "numeric/numtext.h"

using numeric::Store;

namespace atmosphere {

double DropletSize(std::string_view text, char decimalSeparator)
{
    numeric::ClearFpuFaults();
    double tgoutte = Store(0.001L * numeric::StrToFloat(text, decimalSeparator));
    if (tgoutte < kSmallestDroplet)
        tgoutte = Store(kSmallestDroplet);
    if (tgoutte > kLargestDroplet)
        tgoutte = Store(kLargestDroplet);
    return tgoutte;
}

long double DropletCount(const LayerColumn& c, int i, double tgoutte)
{
    return c.rhoi[i] * 1000.0L * (c.zetah2ols[i] / 18.0L * 3.0L) * 6e23L * kMoleculeVolume /
           (0.5236L * tgoutte * tgoutte * tgoutte);
}

}  // namespace atmosphere
