#include "atmosphere/model/radio.h"

#include "atmosphere/model/droplets.h"
#include "numeric/faults.h"

#include <cmath>

using numeric::Store;

namespace atmosphere {

long double RadarDepth(const LayerColumn& c, int i, double tgoutte)
{
    // Droplets met along a metre: the cube root of the count per cubic metre.
    double nbrgouttes = Store(DropletCount(c, i, tgoutte));
    if (nbrgouttes > 1)
        nbrgouttes = Store(expl(logl(nbrgouttes) * (1.0L / 3.0L)));
    else
        nbrgouttes = 0;
    if (nbrgouttes == 0)
        return 0.0L;
    return DropletCount(c, i, tgoutte) * tgoutte / nbrgouttes * c.li[i] / nbrgouttes;
}

long double LowFrequencyDepth(const LayerColumn& c, int i, double tgoutte, const ElectromagneticConstants& k)
{
    return DropletCount(c, i, tgoutte) / (1.0L / tgoutte / tgoutte) * tgoutte * 5.0L * 2.0L * 3.14L *
           k.f100megahz * 8.85e-12L * c.li[i];
}

long double DryGasFraction(const LayerColumn& c, int i)
{
    return static_cast<long double>(c.zetan2[i]) + c.zetao2[i] + c.zetaco[i] + c.zetaco2[i] + c.zetanox[i];
}

long double WaterFraction(const LayerColumn& c, int i)
{
    return static_cast<long double>(c.zetah2ovap[i]) + c.zetah2ols[i];
}

long double WaveSpeed(const LayerColumn& c, int i, const ElectromagneticConstants& k)
{
    return sqrtl(1.0L / k.eps0 / k.mu0) * DryGasFraction(c, i) +
           sqrtl(1.0L / k.epseau / k.mueau) * WaterFraction(c, i);
}

long double DielectricConstant(const LayerColumn& c, int i, const ElectromagneticConstants& k)
{
    return DryGasFraction(c, i) * k.eps0 + WaterFraction(c, i) * k.epseau;
}

long double Permeability(const LayerColumn& c, int i, const ElectromagneticConstants& k)
{
    return DryGasFraction(c, i) * k.mu0 + WaterFraction(c, i) * k.mueau;
}

long double FieldRatio(const LayerColumn& c, int i, const ElectromagneticConstants& k)
{
    return sqrtl(static_cast<long double>(k.eps0) / k.mu0) * DryGasFraction(c, i) +
           sqrtl(static_cast<long double>(k.epseau) / k.mueau) * WaterFraction(c, i);
}

}  // namespace atmosphere
