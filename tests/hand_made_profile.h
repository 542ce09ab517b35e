// A profile made by hand, unlike the built-in ones: the reference pressure in
// layer 6, thin layers near the ground, a layer above boiling, a dry one,
// supersaturated layers in several temperature bands, layers too cold to hold
// water, and gases of their own.
#pragma once

#include "atmosphere/model/profile.h"

namespace skycalc_test {

struct HandMadeLayer {
    double li, tempi, zetao2, zetaco, zetaco2, zetanox, saturation;
};

inline constexpr int kHandMadeReference = 6;
inline constexpr double kHandMadePressure = 78000.5;

inline constexpr HandMadeLayer kHandMade[] = {
    {50, 380.5, 0.2314, 1e-7, 6.2e-4, 2e-8, 0.25},  // above boiling: the vapour is the factor itself
    {75, 345.25, 0.2314, 1e-7, 6.2e-4, 2e-8, 0},    // dry
    {100, 318.4, 0.2314, 1e-7, 6.2e-4, 2e-8, 1.1},  // supersaturated, 303.15 to 338.15 K
    {250, 301.9, 0.23, 1.5e-6, 8e-4, 1e-7, 1.052},  // supersaturated, 273.15 to 303.15 K
    {500, 288.15, 0.23, 0, 6e-4, 0, 1},
    {1000, 280.65, 0.2314, 1e-7, 6.2e-4, 2e-8, 0.75},  // the reference layer
    {1000, 270.4, 0.2314, 1e-7, 6.2e-4, 2e-8, 1.3},    // supersaturated, 263.15 to 273.15 K
    {1000, 264, 0.2314, 1e-7, 6.2e-4, 2e-8, 1},
    {1000, 259.3, 0.2314, 1e-7, 6.2e-4, 2e-8, 1.05},  // supersaturated, 255.15 to 263.15 K
    {1000, 256, 0.2314, 1e-7, 6.2e-4, 2e-8, 0.4},
    {1500, 250, 0.2314, 1e-7, 6.2e-4, 2e-8, 2},  // too cold to hold water
    {1500, 244, 0.2314, 1e-7, 6.2e-4, 2e-8, 1},
    {1500, 238, 0.2314, 1e-7, 6.2e-4, 2e-8, 1},
    {1500, 232, 0.2314, 1e-7, 6.2e-4, 2e-8, 1},
    {1500, 226, 0.2314, 1e-7, 6.2e-4, 2e-8, 1},
    {1500, 220, 0.2314, 1e-7, 6.2e-4, 2e-8, 1},
    {1500, 216.65, 0.2314, 1e-7, 6.2e-4, 2e-8, 1},
    {1500, 216.65, 0.2314, 1e-7, 6.2e-4, 2e-8, 1},
    {1500, 218, 0.2314, 1e-7, 6.2e-4, 2e-8, 1},
    {1500, 222, 0.2314, 1e-7, 6.2e-4, 2e-8, 0},
};

inline atmosphere::Profile HandMadeProfile()
{
    atmosphere::Profile p;
    for (int i = 1; i <= atmosphere::kLayers; ++i) {
        const HandMadeLayer& l = kHandMade[i - 1];
        p.li[i] = l.li;
        p.tempi[i] = l.tempi;
        p.zetao2[i] = l.zetao2;
        p.zetaco[i] = l.zetaco;
        p.zetaco2[i] = l.zetaco2;
        p.zetanox[i] = l.zetanox;
        p.saturation[i] = l.saturation;
    }
    p.referenceLayer = kHandMadeReference;
    p.referencePressure = kHandMadePressure;
    return p;
}

}  // namespace skycalc_test
