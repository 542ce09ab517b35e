// Whether a profile can fill the layer column: every value in its range, and
// a column whose nitrogen remainder, pressure and density make sense, filled
// without a fault of the arithmetic. A profile is checked whole before it is
// used, so that a bad one changes nothing.
#pragma once

#include "atmosphere/model/profile.h"

#include <optional>
#include <string>
#include <string_view>

namespace atmosphere {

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
};

// The first fault of the profile, or none. The ranges are checked layer by
// layer (1 to 20, each input in file order, then the reference pressure);
// then the column is filled, the caller's fault flags kept apart, and read in
// the order it was computed: the nitrogen remainders, a fault, then from the
// reference layer down and then up, each layer's pressure then its density.
std::optional<ProfileFault> CheckProfile(const Profile& profile);

}  // namespace atmosphere
