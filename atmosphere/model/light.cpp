/*
 * Works out how one layer absorbs, emits and scatters light. The atom count per cubic metre feeds
 * both the absorption depth and the infrared emission, while scattering starts from the droplet
 * count. Results stay extended, with no rounding to double here.
 */
#include "atmosphere/model/light.h"

#include "atmosphere/model/constants.h"
#include "atmosphere/model/droplets.h"

using numeric::Extended;

namespace atmosphere {
namespace {
constexpr Extended kAvogadro = 6e+23L;
constexpr Extended kCrossSection = 1e-16L;  // m2, one atom's
constexpr Extended kStefanBoltzmann = 5.67e-08L;
}  // namespace

Extended AtomsPerCubicMetre(const LayerColumn& c, int i)
{
    // Moles of atoms per gram of the mixture: fraction / molar mass * atoms.
    const Extended S = Extended(c.zetan2[i]) / 28.0L * 2.0L + Extended(c.zetao2[i]) / 32.0L * 2.0L +
                       Extended(c.zetaco[i]) / 28.0L * 2.0L + Extended(c.zetaco2[i]) / 44.0L * 3.0L +
                       Extended(c.zetanox[i]) / 30.0L * 2.0L + Extended(c.zetah2ovap[i]) / 18.0L * 3.0L +
                       Extended(c.zetah2ols[i]) / 18.0L * 3.0L;
    // The sum is in moles per gram, so the density in kilograms is first multiplied by 1000.
    return S * (Extended(c.rhoi[i]) * 1000.0L) * kAvogadro;
}

Extended AtomicOpticalDepth(const LayerColumn& c, int i)
{
    return kCrossSection * kCrossSection * (AtomsPerCubicMetre(c, i) * kPi) * c.li[i];
}

Extended InfraredEmission(const LayerColumn& c, int i)
{
    const Extended E = kCrossSection * kCrossSection * (AtomsPerCubicMetre(c, i) * 4.0L * kPi) * kStefanBoltzmann;
    const Extended T = c.tempi[i];
    return T * T * (T * T) * E / 4.0L / kPi * c.li[i];
}

Extended ScatteringDepth(const LayerColumn& c, int i, double tgoutte, Extended factor)
{
    return DropletCount(c, i, tgoutte) / (Extended(1.0L) / tgoutte / tgoutte) * factor * c.li[i];
}

// The logarithm needs a base above 0; a k of 0 gives exp(0) = 1.
Extended PowerOf(Extended base, int k) { return numeric::Exp(numeric::Ln(base) * k); }

}  // namespace atmosphere
