#include "atmosphere/model/sound.h"

#include "atmosphere/model/droplets.h"
#include "numeric/faults.h"

#include <cmath>

using numeric::Store;

namespace atmosphere {
namespace {
constexpr long double kPi = 3.1416L;
constexpr long double kHeatCapacityRatio = 1.4L;
}  // namespace

double DropletsAcrossLayer(const LayerColumn& c, int i, double tgoutte)
{
    const double nbrgouttes = Store(DropletCount(c, i, tgoutte));
    if (nbrgouttes > 1)
        return Store(expl(logl(nbrgouttes) * (1.0L / 3.0L)) * c.li[i]);
    return 0;
}

long double SoundSpeed(const LayerColumn& c, int i)
{
    return sqrtl(kHeatCapacityRatio * c.Rchimi[i] * c.tempi[i]);
}

long double SoundAttenuation(const LayerColumn& c, int i, double tgoutte, double f)
{
    const double nbrgouttes = DropletsAcrossLayer(c, i, tgoutte);
    if (nbrgouttes == 0)
        return 0.0L;
    const long double speed = SoundSpeed(c, i);
    const long double X = kPi * nbrgouttes / 6.0L * tgoutte * tgoutte * tgoutte * 1000.0L * kPi * f /
                          c.rhoi[i] / speed;
    return logl(X + 1.0L) * (10.0L / logl(10.0L));
}

}  // namespace atmosphere
