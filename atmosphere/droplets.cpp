/*
 * Bounds a typed droplet diameter, from which the number of droplets in a layer's condensed water
 * follows.
 */
#include "atmosphere/droplets.h"

#include "platform/fpu.h"
#include "platform/numtext.h"

using platform::Store;

namespace atmosphere {

double DropletSize(std::string_view text, char decimalSeparator)
{
    platform::ClearFpuFaults();
    double tgoutte = Store(0.001L * platform::StrToFloat(text, decimalSeparator));
    // A typed 0 is raised here, so DropletCount does not divide by zero.
    if (tgoutte < kSmallestDroplet)
        tgoutte = Store(kSmallestDroplet);
    if (tgoutte > kLargestDroplet)
        tgoutte = Store(kLargestDroplet);
    return tgoutte;
}

long double DropletCount(const LayerColumn& c, int i, double tgoutte)
{
    // 0.5236 is about pi/6, for a sphere's volume: doubling tgoutte divides the count by eight.
    return c.rhoi[i] * 1000.0L * (c.zetah2ols[i] / 18.0L * 3.0L) * 6e23L * kMoleculeVolume /
           (0.5236L * tgoutte * tgoutte * tgoutte);
}

}  // namespace atmosphere
