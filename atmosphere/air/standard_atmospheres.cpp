/*
 * Keeps a table of standard atmospheres, each with a key, a title and a function giving
 * temperature, pressure and vapour density at a height. StandardAirAt reads one height after a
 * range test, while StandardProfile passes the same function to LayeredProfile, with
 * StandardSample turning the density into the mass fraction that layering reads.
 */
#include "atmosphere/air/standard_atmospheres.h"

#include "atmosphere/air/moist_air.h"
#include "atmosphere/air/p835.h"
#include "atmosphere/air/us1976.h"

#include <algorithm>

using numeric::Extended;

namespace atmosphere {
namespace {

StandardAir Us1976(Extended z)
{
    const TemperaturePressure air = Us1976At(z);
    // No vapour: this atmosphere is dry at every height.
    return {air.temperature, air.pressure, 0.0L};
}

StandardAir Annual(Extended z)
{
    const TemperaturePressure air = Us1976At(z);
    return {air.temperature, air.pressure, P835AnnualVapourDensity(z)};
}

// One instantiation per set gives each its own function of height alone, the signature the table's
// `air` pointer requires.
template <P835Set set>
StandardAir Seasonal(Extended z)
{
    const P835Air air = P835At(set, z);
    return {air.temperature, air.pressure, air.vapourDensity};
}

// The order here is the one StandardAtmospheres gives to lists. The table lives as long as the
// program, so spans and pointers into it stay valid.
constexpr StandardAtmosphere kAtmospheres[] = {
    {"us1976", "atmosphère type US 1976", Us1976},
    {"p835-annual", "atmosphère de référence annuelle (UIT-R P.835)", Annual},
    {"p835-low", "atmosphère de référence des basses latitudes (UIT-R P.835)", Seasonal<P835Set::Low>},
    {"p835-mid-summer", "atmosphère de référence des latitudes moyennes, été (UIT-R P.835)",
     Seasonal<P835Set::MidSummer>},
    {"p835-mid-winter", "atmosphère de référence des latitudes moyennes, hiver (UIT-R P.835)",
     Seasonal<P835Set::MidWinter>},
    {"p835-high-summer", "atmosphère de référence des hautes latitudes, été (UIT-R P.835)",
     Seasonal<P835Set::HighSummer>},
    {"p835-high-winter", "atmosphère de référence des hautes latitudes, hiver (UIT-R P.835)",
     Seasonal<P835Set::HighWinter>},
};

}  // namespace

std::span<const StandardAtmosphere> StandardAtmospheres() { return kAtmospheres; }

const StandardAtmosphere* FindStandardAtmosphere(std::string_view key)
{
    const auto found = std::find_if(std::begin(kAtmospheres), std::end(kAtmospheres),
                                    [&](const StandardAtmosphere& a) { return a.key == key; });
    return found == std::end(kAtmospheres) ? nullptr : found;
}

std::optional<StandardAir> StandardAirAt(const StandardAtmosphere& atmosphere, Extended height)
{
    // NaN first: an ordered comparison with it is an invalid operation.
    if (numeric::IsNaN(height) || height < 0.0L || height > Extended(kColumnHeight))
        return std::nullopt;
    return atmosphere.air(height);
}

AirSample StandardSample(const StandardAir& air)
{
    // The density becomes a vapour pressure at the air's temperature, then a mass fraction at its
    // pressure.
    const Extended e = VapourPressureOfDensity(air.vapourDensity, air.temperature);
    return {air.temperature, air.pressure, VapourMassFraction(e, air.pressure)};
}

Profile StandardProfile(const StandardAtmosphere& atmosphere, std::vector<VapourNote>* notes)
{
    // The function is called without StandardAirAt's range test, the column spanning just 0 to
    // kColumnHeight.
    return LayeredProfile(
        0.0L, Extended(kColumnHeight), [&](Extended height, int) { return StandardSample(atmosphere.air(height)); },
        notes);
}

}  // namespace atmosphere
