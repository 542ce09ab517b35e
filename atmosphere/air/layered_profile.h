// The one rule that makes a profile of an air known at every height: the
// standard atmospheres' and the soundings'.
//
//   - The column runs from its base up to its top in 20 layers of one
//     thickness. The model's hydrostatic balance weighs the step between two
//     layers as the whole thickness of one of them: that is the height between
//     their middles only when the layers are equally thick. Its range is
//     20 km above the base (kColumnHeight), 1 km a layer as the built-in
//     profiles' upper layers: it holds the whole troposphere of every
//     standard atmosphere here (the tropopause is highest, 17 km, at low
//     latitudes), and the weight of the air above it is the reference
//     pressure's to carry. Thinner layers would cut the tropopause off;
//     thicker ones drift further from the air, the model's step missing the
//     curvature of the pressure by about the square of the thickness.
//   - Each layer's temperature is the air's at the layer's middle.
//   - The reference is layer 1, at the ground, with the air's pressure at its
//     middle: the ground's air is the densest and holds the water, and a
//     sounding measures its pressure best there; the drift of the balance's
//     whole-layer steps then gathers upwards, in the thin air aloft.
//   - The fixed gases are today's air in every layer: O2 0.2314 by mass, CO2
//     420 ppm by volume as a mass fraction, CO and nitrogen oxides at the
//     background levels of the example profiles.
//   - The starting water vapour is the air's vapour mass fraction as a
//     multiple of the model's condensation limit at the layer's temperature.
//     Where the limit is not defined, below 255.15 K (the air of a standard
//     atmosphere or of a sounding is never as hot as boiling), the model's
//     air holds no water: the saturation is 0, and the vapour the air had
//     there is noted. A multiple above 1 is kept: "Entrée données" condenses
//     the excess into cloud water, and that is noted too.
#pragma once

#include "atmosphere/model/profile.h"
#include "numeric/extended.h"

#include <functional>
#include <string>
#include <vector>

namespace atmosphere {

inline constexpr double kColumnHeight = 20000;  // m, the rule's column above its base
inline constexpr int kLayeredReferenceLayer = 1;

// The air at a height, as the rule reads it.
struct AirSample {
    numeric::Extended temperature = 0;     // K
    numeric::Extended pressure = 0;        // Pa
    numeric::Extended vapourFraction = 0;  // kg/kg of the moist air
};

// The air at a height (m) within the column, in `layer` (1 to 20), whose
// middle it is.
using AirAt = std::function<AirSample(numeric::Extended height, int layer)>;

// Water vapour of the air that the model's air does not hold as vapour.
struct VapourNote {
    enum Kind {
        NotHeld,     // colder than 255.15 K: the saturation is 0
        AboveLimit,  // over the condensation limit: the excess becomes cloud water
    } kind = NotHeld;
    int layer = 0;
    double temperature = 0;     // K, the layer's
    double vapourFraction = 0;  // kg/kg, the air's
    double limit = 0;           // kg/kg, the condensation limit (AboveLimit)
};

// The profile of the air from `base` to `top` (m above sea level, top above
// base) by the rule above. The notes go to `notes` when given, by layer.
Profile LayeredProfile(numeric::Extended base, numeric::Extended top, const AirAt& air,
                       std::vector<VapourNote>* notes = nullptr);

// The fixed gases the rule gives every layer: O2, CO, CO2, nitrogen oxides.
struct FixedGases {
    double zetao2, zetaco, zetaco2, zetanox;
};
FixedGases TodaysAir();

// The French text of the notes, one line each, numbers written with
// `decimalSeparator`:
//   couche 3 : vapeur 0,00098 kg/kg à 254,95 K, sous 255,15 K l'air du modèle ne tient pas d'eau ; saturation 0
std::vector<std::string> VapourNoteTexts(const std::vector<VapourNote>& notes, char decimalSeparator);

}  // namespace atmosphere
