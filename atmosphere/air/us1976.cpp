#include "atmosphere/air/us1976.h"

#include "atmosphere/air/moist_air.h"
#include "numeric/check.h"

#include <iterator>

using numeric::Extended;

namespace atmosphere {
namespace {

constexpr Extended kEarthRadius = 6356766.0L;  // m
constexpr Extended kGravity = 9.80665L;        // m/s2

// A layer of the standard: its base (geopotential m), its temperature there
// (K) and its lapse (K/m).
struct Layer {
    Extended base;
    Extended temperature;
    Extended lapse;
};
constexpr Layer kLayers1976[] = {
    {0.0L, 288.15L, -0.0065L},
    {11000.0L, 216.65L, 0.0L},
};
constexpr Extended kSeaLevelPressure = 101325.0L;  // Pa

// The pressure at geopotential height h within `layer`, from `base` (Pa), the
// pressure at its base.
Extended PressureIn(const Layer& layer, Extended base, Extended h)
{
    const Extended weight = kGravity * kDryAirMolarMass / kUniversalGasConstant;  // K/m
    if (layer.lapse == 0.0L)
        return base * numeric::Exp(-(weight * (h - layer.base)) / layer.temperature);
    const Extended T = layer.temperature + layer.lapse * (h - layer.base);
    return base * numeric::Exp(numeric::Ln(layer.temperature / T) * (weight / layer.lapse));
}

}  // namespace

TemperaturePressure Us1976At(Extended z)
{
    SKYCALC_CHECK(z >= 0.0L && z <= 20000.0L, "a height of the US Standard Atmosphere 1976 within 0 to 20 km");
    const Extended h = kEarthRadius * z / (kEarthRadius + z);
    Extended base = kSeaLevelPressure;
    std::size_t k = 0;
    for (; k + 1 < std::size(kLayers1976) && h > kLayers1976[k + 1].base; ++k)
        base = PressureIn(kLayers1976[k], base, kLayers1976[k + 1].base);
    const Layer& layer = kLayers1976[k];
    return {layer.temperature + layer.lapse * (h - layer.base), PressureIn(layer, base, h)};
}

}  // namespace atmosphere
