// Whether a profile can fill the layer column: every value in its range, and
// a column whose nitrogen remainder, pressure and density make sense, filled
// without a fault of the arithmetic. A profile is checked whole before it is
// used, so that a bad one changes nothing. The values outside their plausible
// range are found too: a profile with some is used, and they are warned about.
#pragma once

#include "atmosphere/model/profile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace atmosphere {

// A value of a profile outside its plausible range.
struct Implausible {
    std::string_view field;  // an input's name, or "pression"
    int layer = 0;           // the layer that gives it; 0 for the column's top (field "li")
    double value = 0;        // the value the profile gives (none for the top)
    // What lies outside `range`: the value itself, the ground's pressure the
    // reference pressure gives, or the column's top.
    numeric::Extended compared = 0;
    const PlausibleRange* range = nullptr;
    bool OfGround() const { return range == &GroundPressurePlausible(); }
    bool OfColumnTop() const { return layer == 0; }
};

// The inputs a step of "Entrée données" read: a step of a layer's own water
// and gases reads that layer's inputs; a step of the hydrostatic balance
// reads those of every layer from the reference to its own, and the
// reference pressure.
struct StepInputs {
    int thicknessFrom = 1, thicknessTo = 0;  // "li" of these layers (none when from > to)
    int othersFrom = 1, othersTo = 0;        // the other inputs of these layers
    bool referencePressure = false;
};

// What is wrong with a profile: the first fault found, with the layer it is in.
struct ProfileFault {
    enum class Kind {
        OutOfRange,           // `field` of `layer` is not finite or outside its range (`range`)
        NoReferenceLayer,     // the reference layer is not one of 1 to 20
        NegativeNitrogen,     // the fractions leave less than no nitrogen (`value`, the remainder)
        PressureNotPositive,  // the computed pressure (`value`, Pa) of `layer`
        DensityNotPositive,   // the computed density (`value`, kg/m3) of `layer`
        ArithmeticFault,      // the arithmetic failed at `layer` (`message`, its error)
    };
    Kind kind = Kind::OutOfRange;
    int layer = 0;
    std::string_view field;  // the input's name, for OutOfRange
    ProfileRange range = ProfileRange::Positive;
    double value = 0;
    std::string message;
    // For the faults of the filled column: the inputs of the step that
    // failed, and those of them outside their plausible range, the likely
    // cause (by field in file order, then by layer; the reference pressure
    // last).
    StepInputs read;
    std::vector<Implausible> culprits;
    // For NegativeNitrogen: the layer's water, vapour and cloud water, which
    // its saturation gave.
    numeric::Extended water = 0;
};

// The first fault of the profile, or none. The ranges are checked layer by
// layer (1 to 20, each input in file order, then the reference pressure);
// then the column is filled (inside the caller's computation,
// atmosphere/session/computation.h) and read in the order it was computed:
// the nitrogen remainders, a fault, then from the reference layer down and
// then up, each layer's pressure then its density.
// The column's arithmetic is that of "Entrée données": a fault's cause is
// found afterwards, from the inputs of the step that failed.
std::optional<ProfileFault> CheckProfile(const Profile& profile);

// The values of a profile CheckProfile accepts that lie outside their
// plausible range: per layer (1 to 20) each input in file order, then the
// reference pressure (its own range, or else the ground's pressure it gives),
// then the column's top when every thickness is plausible. Computed inside the
// caller's computation, as CheckProfile.
std::vector<Implausible> ImplausibleValues(const Profile& profile);

}  // namespace atmosphere
