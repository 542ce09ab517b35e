// How the column treats sound: attenuation by cloud droplets at a given
// frequency, in decibels, and the speed of sound of each layer.
#pragma once

#include "atmosphere/model/column.h"
#include "numeric/extended.h"

namespace atmosphere {

inline constexpr double kLowSoundFrequency = 100;     // Hz
inline constexpr double kHighSoundFrequency = 10000;  // Hz

// Droplets met across the thickness of layer i: the cube root of the count
// per cubic metre times the thickness; zero where the layer holds at most one
// droplet per cubic metre.
double DropletsAcrossLayer(const LayerColumn& c, int i, double tgoutte);

// Attenuation of sound at frequency f across layer i, in decibels.
numeric::Extended SoundAttenuation(const LayerColumn& c, int i, double tgoutte, double f);

// Speed of sound in layer i, m/s.
numeric::Extended SoundSpeed(const LayerColumn& c, int i);

}  // namespace atmosphere
