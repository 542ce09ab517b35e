// A profile: what "Entrée données" fills the layer column from. Per layer its
// thickness, its temperature, the fractions of the fixed gases and its
// starting water vapour as a multiple of the condensation limit; one layer,
// the reference, with its pressure, from which the hydrostatic balance
// integrates down to layer 1 and up to layer 20.
#pragma once

#include "atmosphere/model/column.h"

#include <span>
#include <string_view>

namespace atmosphere {

struct Profile {
    LayerArray li;       // thickness, m
    LayerArray tempi;    // temperature, K
    LayerArray zetao2;   // mass fractions of O2, CO, CO2 and NOx
    LayerArray zetaco;
    LayerArray zetaco2;
    LayerArray zetanox;
    // Starting water vapour as a multiple of the condensation limit: 1
    // saturated, 1.052 supersaturated by 5.2 %, 0 dry.
    LayerArray saturation;
    int referenceLayer = 10;
    double referencePressure = 0;  // Pa, of the reference layer
};

// The values a profile's number accepts, all of them finite.
enum class ProfileRange {
    Positive,     // > 0
    Fraction,     // 0 to 1
    NonNegative,  // >= 0
};
bool InProfileRange(double value, ProfileRange range);

// A per-layer input of a profile: its name (the column's array it becomes,
// or "saturation") and the values it accepts.
struct ProfileInput {
    std::string_view name;
    LayerArray Profile::*array;
    ProfileRange range;
};
// The per-layer inputs, in the order files write them.
std::span<const ProfileInput> ProfileInputs();
// The reference layer's pressure: its name in files, and its values.
inline constexpr std::string_view kReferencePressureName = "pression";
inline constexpr ProfileRange kReferencePressureRange = ProfileRange::Positive;

// The profile built into variant 1, 2 or 3: layers of 10000/9 m then 1000 m,
// the fixed temperature steps and gases, saturated water vapour except in the
// variant's supersaturated layers (1.052), the pressure of layer 10.
Profile BuiltInProfile(int variant);

}  // namespace atmosphere
