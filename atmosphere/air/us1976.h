// The US Standard Atmosphere 1976 from sea level to the top of the layered
// column: its temperature and pressure at a geometric height z, from the
// geopotential height h = r0 z / (r0 + z) (r0 = 6 356 766 m), 288.15 K and
// 101 325 Pa at sea level, a lapse of −6.5 K/km up to 11 km and none above
// (to 20 km, above the column), g0 = 9.806 65 m/s2, R* = 8.314 32 J/(mol K)
// and M0 = 28.9644 g/mol. Each layer's pressure follows from the one below:
//   P = Pb (Tb / T)^(g0 M0 / (R* L))   with a lapse L,
//   P = Pb exp(−g0 M0 (h − hb) / (R* Tb))   without.
#pragma once

#include "numeric/extended.h"

namespace atmosphere {

struct TemperaturePressure {
    numeric::Extended temperature;  // K
    numeric::Extended pressure;     // Pa
};

// At z m above sea level, from 0 up to 20 000 m.
TemperaturePressure Us1976At(numeric::Extended z);

}  // namespace atmosphere
