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
    LayerArray li;      // thickness, m
    LayerArray tempi;   // temperature, K
    LayerArray zetao2;  // mass fractions of O2, CO, CO2 and NOx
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

// What a value plausibly is in the Earth's lower atmosphere, bounds included.
// The model takes any value of the accepted range; one outside the plausible
// range is kept, but is most often a slip of unit or of field, and is warned
// about with `hint` (French: what the value is meant to be).
struct PlausibleRange {
    double low;
    double high;
    std::string_view unit;  // as texts write it after the bounds; empty for none
    std::string_view hint;
    bool Holds(numeric::Extended value) const
    {
        return value >= numeric::Extended(low) && value <= numeric::Extended(high);
    }
};

// A per-layer input of a profile: its name (that of the column's array it
// becomes, or "saturation", which becomes none), the values it accepts and
// those it plausibly takes, and what it is, in French, as the header of an
// editor's table names it (its unit apart).
struct ProfileInput {
    std::string_view name;
    LayerArray Profile::*array;
    LayerArray LayerColumn::*column;  // the column's array it becomes; none for the saturation
    ProfileRange range;
    PlausibleRange plausible;
    std::string_view caption;
};
// The per-layer inputs, in the order files write them.
std::span<const ProfileInput> ProfileInputs();
// The input of that name; none for another name.
const ProfileInput* FindProfileInput(std::string_view name);
// The reference layer's pressure: its name in files, and its values. Any
// layer's pressure in the lower atmosphere lies within the first plausible
// range; the pressure it gives the ground (layer 1), filled down from it,
// within the second.
inline constexpr std::string_view kReferencePressureName = "pression";
inline constexpr std::string_view kReferencePressureCaption = "pression de la couche de référence";
inline constexpr ProfileRange kReferencePressureRange = ProfileRange::Positive;
const PlausibleRange& ReferencePressurePlausible();
const PlausibleRange& GroundPressurePlausible();
// Where the column's top lies plausibly: the sum of the layers' thicknesses
// (m), the height of the lower atmosphere the model describes.
const PlausibleRange& ColumnTopPlausible();

// The profile built into variant 1, 2 or 3: layers of 10000/9 m then 1000 m,
// the fixed temperature steps and gases, saturated water vapour except in the
// variant's supersaturated layers (1.052), the pressure of layer 10.
Profile BuiltInProfile(int variant);

}  // namespace atmosphere
