#include "atmosphere/model/radio.h"

#include "atmosphere/model/droplets.h"
#include "numeric/faults.h"

using numeric::Extended;
using numeric::Store;

namespace atmosphere {

Extended RadarDepth(const LayerColumn& c, int i, double tgoutte)
{
    // Droplets met along a metre: the cube root of the count per cubic metre.
    double nbrgouttes = Store(DropletCount(c, i, tgoutte));
    if (nbrgouttes > 1)
        nbrgouttes = Store(numeric::Exp(numeric::Ln(Extended(nbrgouttes)) * (Extended(1.0L) / 3.0L)));
    else
        nbrgouttes = 0;
    if (nbrgouttes == 0)
        return 0.0L;
    return DropletCount(c, i, tgoutte) * tgoutte / nbrgouttes * c.li[i] / nbrgouttes;
}

Extended LowFrequencyDepth(const LayerColumn& c, int i, double tgoutte, const ElectromagneticConstants& k)
{
    // Deliberate: 3.14 and 8.85e-12 are written out, although kPi (3.1416)
    // and k.eps0 exist. kPi would change this panel's figures wherever a
    // layer holds cloud water (variants 2 and 3). k.eps0, the double nearest
    // 8.85e-12, changes the stored depth of about one cloud layer in six in
    // its last bit; no figure changed with it in 190 001 sizes from 0.1 to
    // 2 mm in each variant (1 - exp(-depth) absorbs it), but it is another
    // product than this one.
    return DropletCount(c, i, tgoutte) / (Extended(1.0L) / tgoutte / tgoutte) * tgoutte * 5.0L * 2.0L * 3.14L *
           k.f100megahz * 8.85e-12L * c.li[i];
}

Extended DryGasFraction(const LayerColumn& c, int i)
{
    return Extended(c.zetan2[i]) + c.zetao2[i] + c.zetaco[i] + c.zetaco2[i] + c.zetanox[i];
}

Extended WaterFraction(const LayerColumn& c, int i) { return Extended(c.zetah2ovap[i]) + c.zetah2ols[i]; }

Extended WaveSpeed(const LayerColumn& c, int i, const ElectromagneticConstants& k)
{
    return numeric::Sqrt(Extended(1.0L) / k.eps0 / k.mu0) * DryGasFraction(c, i) +
           numeric::Sqrt(Extended(1.0L) / k.epseau / k.mueau) * WaterFraction(c, i);
}

Extended DielectricConstant(const LayerColumn& c, int i, const ElectromagneticConstants& k)
{
    return DryGasFraction(c, i) * k.eps0 + WaterFraction(c, i) * k.epseau;
}

Extended Permeability(const LayerColumn& c, int i, const ElectromagneticConstants& k)
{
    return DryGasFraction(c, i) * k.mu0 + WaterFraction(c, i) * k.mueau;
}

Extended FieldRatio(const LayerColumn& c, int i, const ElectromagneticConstants& k)
{
    return numeric::Sqrt(Extended(k.eps0) / k.mu0) * DryGasFraction(c, i) +
           numeric::Sqrt(Extended(k.epseau) / k.mueau) * WaterFraction(c, i);
}

}  // namespace atmosphere
