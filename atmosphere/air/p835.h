// The reference atmospheres of Recommendation ITU-R P.835 from sea level to
// the top of the layered column, against the geometric height h in km: the
// mean annual global reference atmosphere's water vapour, and the five
// latitude and season sets' temperature, pressure and water vapour, each as
// the recommendation writes it piece by piece (T in K, P in hPa, ρ in g/m3):
//
//   low latitudes      T = 300.4222 − 6.3533 h + 0.005886 h²   below 17 km, then 194 + (h − 17) × 2.533
//                      P = 1012.0306 − 109.0338 h + 3.6316 h²   up to 10 km
//                      ρ = 19.6542 exp(−0.2313 h − 0.1122 h² + 0.01351 h³ − 0.0005923 h⁴)   up to 15 km
//   mid latitudes,     T = 294.9838 − 5.2159 h − 0.07109 h²   below 13 km, 215.15 below 17 km,
//   summer                 then 215.15 exp((h − 17) × 0.008128)
//                      P = 1012.8186 − 111.5569 h + 3.8646 h²
//                      ρ = 14.3542 exp(−0.4174 h − 0.02290 h² + 0.001007 h³)   up to 15 km
//   mid latitudes,     T = 272.7241 − 3.6217 h − 0.1759 h²   below 10 km, then 218
//   winter             P = 1018.8627 − 124.2954 h + 4.8307 h²
//                      ρ = 3.4742 exp(−0.2697 h − 0.03604 h² + 0.0004489 h³)   up to 10 km
//   high latitudes,    T = 286.8374 − 4.7805 h − 0.1402 h²   below 10 km, then 225
//   summer             P = 1008.0278 − 113.2494 h + 3.9408 h²
//                      ρ = 8.988 exp(−0.3614 h − 0.005402 h² − 0.001955 h³)   up to 15 km
//   high latitudes,    T = 257.4345 + 2.3474 h − 1.5479 h² + 0.08473 h³   below 8.5 km, then 217.5
//   winter             P = 1010.8828 − 122.2411 h + 4.554 h²
//                      ρ = 1.2319 exp(0.07481 h − 0.0981 h² + 0.00281 h³)   up to 10 km
//
// Above 10 km the pressure falls as P10 exp(−0.147 (h − 10)), P10 the
// polynomial's at 10 km (−0.140 at high latitudes in summer); above the
// vapour's last height the air is dry. The mean annual atmosphere takes the
// US Standard Atmosphere 1976's temperature and pressure and a vapour of
// 7.5 exp(−h / 2) g/m3.
#pragma once

#include "numeric/extended.h"

namespace atmosphere {

enum class P835Set { Low, MidSummer, MidWinter, HighSummer, HighWinter };

struct P835Air {
    numeric::Extended temperature;    // K
    numeric::Extended pressure;       // Pa
    numeric::Extended vapourDensity;  // kg/m3
};

// At z m above sea level, from 0 up to 20 000 m.
P835Air P835At(P835Set set, numeric::Extended z);

// The mean annual global reference atmosphere's vapour density (kg/m3) at z m.
numeric::Extended P835AnnualVapourDensity(numeric::Extended z);

}  // namespace atmosphere
