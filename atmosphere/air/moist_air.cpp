/*
 * Converts between the measures of water vapour through its pressure: a density or a dew point
 * becomes a pressure, and the pressure a mass fraction.
 */
#include "atmosphere/air/moist_air.h"

using numeric::Extended;

namespace atmosphere {
namespace {

constexpr Extended kMagnusPressure = 610.94L;  // Pa
constexpr Extended kMagnusFactor = 17.625L;
constexpr Extended kMagnusOffset = 243.04L;  // °C
constexpr Extended kCelsiusZero = 273.15L;   // K

}  // namespace

Extended SaturationVapourPressure(Extended T)
{
    const Extended t = T - kCelsiusZero;
    return kMagnusPressure * numeric::Exp(kMagnusFactor * t / (t + kMagnusOffset));
}

Extended DewPoint(Extended e)
{
    // The logarithm needs e above 0; e = 610.94 Pa gives x = 0, hence 273.15 K.
    const Extended x = numeric::Ln(e / kMagnusPressure);
    return kMagnusOffset * x / (kMagnusFactor - x) + kCelsiusZero;
}

Extended VapourPressureOfDensity(Extended density, Extended T)
{
    return density * (kUniversalGasConstant / kWaterMolarMass) * T;
}

Extended VapourMassFraction(Extended e, Extended P)
{
    const Extended epsilon = kWaterMolarMass / kDryAirMolarMass;
    // With e = 1000 and P = 100000 Pa: 622 / (100000 − 378) ≈ 0.00624.
    return epsilon * e / (P - (Extended(1.0L) - epsilon) * e);
}

}  // namespace atmosphere
