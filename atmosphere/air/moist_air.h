// Moist air: how its water vapour is measured. A vapour density, a vapour
// pressure, a dew point and a relative humidity all say how much vapour the
// air holds; the profile takes it as a mass fraction of the whole moist air.
// Computed in the model's extended arithmetic.
#pragma once

#include "numeric/extended.h"

namespace atmosphere {

// The US Standard Atmosphere 1976's gas constant (J/(mol K)) and molar mass of
// dry air (kg/mol), and the molar mass of water (kg/mol).
inline constexpr numeric::Extended kUniversalGasConstant = 8.31432L;
inline constexpr numeric::Extended kDryAirMolarMass = 0.0289644L;
inline constexpr numeric::Extended kWaterMolarMass = 0.01801528L;

// The saturation vapour pressure over liquid water (Pa) at the temperature T
// (K): Magnus's form with the coefficients of Alduchov and Eskridge (1996),
//   610.94 × exp(17.625 × t / (t + 243.04)),  t = T − 273.15 °C,
// within 0.3 % of the reference formula (Murphy and Koop, 2005) from −40 to
// +50 °C, which holds every temperature where the model's air keeps water
// (above −18 °C); its inverse, the dew point, is exact in closed form, so a
// dew point and a relative humidity are read alike. Over water, as radiosonde
// reports give the dew point below 0 °C too.
numeric::Extended SaturationVapourPressure(numeric::Extended T);

// The dew point (K) of air whose vapour pressure is e (Pa): the temperature
// where e is the saturation vapour pressure above, its exact inverse.
numeric::Extended DewPoint(numeric::Extended e);

// The vapour pressure (Pa) of a vapour density (kg/m3) at the temperature T
// (K), water vapour being an ideal gas.
numeric::Extended VapourPressureOfDensity(numeric::Extended density, numeric::Extended T);

// The mass fraction of water vapour in moist air of pressure P (Pa) whose
// vapour pressure is e (Pa): the vapour's density over the moist air's, dry
// air and vapour each an ideal gas at the same temperature,
//   ε e / (P − (1 − ε) e),  ε = Mw / M0.
numeric::Extended VapourMassFraction(numeric::Extended e, numeric::Extended P);

}  // namespace atmosphere
