/*
 * Works out how much cloud droplets weaken sound crossing a layer: the attenuation takes its
 * droplet count from DropletsAcrossLayer and its speed from SoundSpeed.
 */
#include "atmosphere/model/sound.h"

#include "atmosphere/model/constants.h"
#include "atmosphere/model/droplets.h"
#include "numeric/faults.h"

using numeric::Extended;
using numeric::Store;

namespace atmosphere {
namespace {
constexpr Extended kHeatCapacityRatio = 1.4L;
}  // namespace

double DropletsAcrossLayer(const LayerColumn& c, int i, double tgoutte)
{
    const double nbrgouttes = Store(DropletCount(c, i, tgoutte));
    // The cube root is taken through the logarithm: 1000000 droplets per cubic metre give 100 per
    // metre, then multiplied by the thickness.
    if (nbrgouttes > 1)
        return Store(numeric::Exp(numeric::Ln(Extended(nbrgouttes)) * (Extended(1.0L) / 3.0L)) * c.li[i]);
    return 0;
}

Extended SoundSpeed(const LayerColumn& c, int i)
{
    return numeric::Sqrt(kHeatCapacityRatio * c.Rchimi[i] * c.tempi[i]);
}

Extended SoundAttenuation(const LayerColumn& c, int i, double tgoutte, double f)
{
    const double nbrgouttes = DropletsAcrossLayer(c, i, tgoutte);
    if (nbrgouttes == 0)
        return 0.0L;
    const Extended speed = SoundSpeed(c, i);
    const Extended X = kPi * nbrgouttes / 6.0L * tgoutte * tgoutte * tgoutte * 1000.0L * kPi * f / c.rhoi[i] / speed;
    // Turns the natural logarithm into ten times the decimal one: X = 9 gives 10 dB.
    static const Extended decibelsPerNeper = Extended(10.0L) / numeric::Ln(Extended(10.0L));
    return numeric::Ln(X + 1.0L) * decibelsPerNeper;
}

}  // namespace atmosphere
