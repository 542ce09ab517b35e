// Soundings made here from a standard atmosphere: its air every 500 m from
// sea level to the top of the layered column, written as a sonde's file
// would give it, in either kind the reader takes. The example soundings in
// profiles/sondages/ are made so (skycalc-air-tables), and the tests make
// one of every atmosphere.
#pragma once

#include "atmosphere/air/standard_atmospheres.h"

#include <string>

namespace skycalc_test {

// The listing, each value rounded as the archives' listings round it: the
// pressure to 0.1 hPa, the height to 1 m, the temperature and the dew point
// to 0.1 °C, the relative humidity to 1 %. The dew point is blank where the
// air is dry; the wind's columns are blank, there being none. Where the
// standard's vapour is more than saturation over water (the mean annual
// atmosphere's at 11 km, in air far colder than the model's water), the
// sounding says saturated, as a sonde would.
std::string SoundingListing(const atmosphere::StandardAtmosphere& atmosphere);

// The CSV, ";" between fields and "," as the decimal mark: the height to 1 m,
// the pressure to 0.01 hPa, the temperature to 0.01 °C and the relative
// humidity to 0.1 %.
std::string SoundingCsv(const atmosphere::StandardAtmosphere& atmosphere);

// A number with `decimals` digits after the point, correctly rounded
// (halves to even), whatever the C locale.
std::string Fixed(double value, int decimals);

}  // namespace skycalc_test
