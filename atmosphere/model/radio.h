// How the column treats electromagnetic (radio and radar) waves: attenuation
// by cloud droplets, and the wave speed, dielectric constant, permeability
// and field ratio of each layer's mixture of gas and water.
#pragma once

#include "atmosphere/model/column.h"
#include "numeric/extended.h"

namespace atmosphere {

// Constants of vacuum and of water, held as doubles.
struct ElectromagneticConstants {
    double mu0 = static_cast<double>(numeric::Extended(1.26e-06L));        // permeability of vacuum, V s/(A m)
    double mueau = mu0;                                                    // permeability of water
    double eps0 = static_cast<double>(numeric::Extended(8.85e-12L));       // permittivity of vacuum, A s/(V m)
    double epseau = static_cast<double>(numeric::Extended(eps0) * 80.0L);  // permittivity of water
    double f100megahz = 100000000;
};

// Optical depth of layer i for radar waves scattered by droplets of diameter
// tgoutte; zero where the layer holds at most one droplet per cubic metre.
numeric::Extended RadarDepth(const LayerColumn& c, int i, double tgoutte);

// Optical depth of layer i for waves below 1 GHz.
numeric::Extended LowFrequencyDepth(const LayerColumn& c, int i, double tgoutte, const ElectromagneticConstants& k);

// The part of layer i that is gas other than water, and the part that is water.
numeric::Extended DryGasFraction(const LayerColumn& c, int i);
numeric::Extended WaterFraction(const LayerColumn& c, int i);

numeric::Extended WaveSpeed(const LayerColumn& c, int i, const ElectromagneticConstants& k);
numeric::Extended DielectricConstant(const LayerColumn& c, int i, const ElectromagneticConstants& k);
numeric::Extended Permeability(const LayerColumn& c, int i, const ElectromagneticConstants& k);
numeric::Extended FieldRatio(const LayerColumn& c, int i, const ElectromagneticConstants& k);

}  // namespace atmosphere
