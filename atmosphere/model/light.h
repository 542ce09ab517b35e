// How the column treats light: absorption by the atoms of the gas, infrared
// emission of the layers, and scattering by cloud droplets.
#pragma once

#include "atmosphere/model/column.h"
#include "numeric/extended.h"

namespace atmosphere {

// S(i) * rho * 1000 * Avogadro: atoms per cubic metre of layer i.
numeric::Extended AtomsPerCubicMetre(const LayerColumn& c, int i);

// Optical depth of layer i for atomic absorption of low and medium energy light.
numeric::Extended AtomicOpticalDepth(const LayerColumn& c, int i);

// Infrared power per radian emitted by layer i (grows as tempi^4).
numeric::Extended InfraredEmission(const LayerColumn& c, int i);

// Optical depth of layer i for scattering by droplets of diameter tgoutte:
// droplet count times cross-section tgoutte^2 times `factor` times thickness.
numeric::Extended ScatteringDepth(const LayerColumn& c, int i, double tgoutte, numeric::Extended factor);

inline constexpr numeric::Extended kDirectScattering = 0.04L;    // light passing through
inline constexpr numeric::Extended kIndirectScattering = 0.25L;  // light sent back
inline constexpr numeric::Extended kLayerReflection = 0.25L;
inline constexpr numeric::Extended kColumnReflection = 0.33L;

// base^k computed as exp(ln(base) * k), as the reflection factors are.
numeric::Extended PowerOf(numeric::Extended base, int k);

}  // namespace atmosphere
