// The standard atmospheres a column can be filled from: their keys, their
// French names, their air at every height from sea level to the top of the
// layered column, and the profile the layering rule makes of them
// (atmosphere/air/layered_profile.h).
#pragma once

#include "atmosphere/air/layered_profile.h"
#include "atmosphere/model/profile.h"
#include "numeric/extended.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace atmosphere {

struct StandardAir {
    numeric::Extended temperature;    // K
    numeric::Extended pressure;       // Pa
    numeric::Extended vapourDensity;  // kg/m3
};

struct StandardAtmosphere {
    std::string_view key;   // as a request names it: "us1976", "p835-mid-winter"
    std::string_view name;  // as the figures' titles show it: "atmosphère type US 1976"
    // Its air at a geometric height (m), from 0 to kColumnHeight.
    StandardAir (*air)(numeric::Extended height);
};

// Every standard atmosphere, in the order lists show them.
std::span<const StandardAtmosphere> StandardAtmospheres();
// The atmosphere of that key; none for another key.
const StandardAtmosphere* FindStandardAtmosphere(std::string_view key);

// The atmosphere's air at a geometric height (m above sea level); none
// outside 0 … kColumnHeight, where it is not described.
std::optional<StandardAir> StandardAirAt(const StandardAtmosphere& atmosphere, numeric::Extended height);

// The air the layering rule reads of it: its temperature, its pressure and
// its vapour as a mass fraction of its moist air.
AirSample StandardSample(const StandardAir& air);

// The profile of the atmosphere from sea level to kColumnHeight by the
// layering rule; the vapour the model's air does not hold goes to `notes`
// when given.
Profile StandardProfile(const StandardAtmosphere& atmosphere, std::vector<VapourNote>* notes = nullptr);

}  // namespace atmosphere
