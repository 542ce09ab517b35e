// A sounding as a profile, by the layering rule (atmosphere/air/layered_profile.h):
// the column runs from the sounding's first level with a temperature (the
// levels below it, which listings extrapolate under the ground, are not
// air) up to the top, in 20 layers. At each layer's middle:
//   - the temperature, linear in height between the two levels with a
//     temperature around it;
//   - the pressure, its logarithm linear in height between the two levels
//     around it (exact in air of one temperature);
//   - the vapour, as a mass fraction, linear in height between the two levels
//     with a humidity around it. A level's vapour is that of its vapour
//     pressure at its pressure (atmosphere/air/moist_air.h): the saturation
//     vapour pressure of its dew point, or else its relative humidity times
//     the saturation vapour pressure of its temperature. Where no level with
//     a humidity lies above or below the middle (listings leave the dew point
//     blank in the cold upper air), a layer colder than 255.15 K, whose air
//     the model keeps dry anyway, takes none; a warmer one is refused.
#pragma once

#include "atmosphere/air/layered_profile.h"
#include "atmosphere/air/sounding.h"
#include "atmosphere/model/profile.h"

#include <optional>
#include <vector>

namespace atmosphere {

// The profile of `sounding` up to `topMetres` (m above sea level); without
// it, up to kColumnHeight above the first level, or to the last level with a
// temperature if that is lower. Raises SoundingError, numbers written with
// `decimalSeparator`: a top that is not a finite number, above the last level
// with a temperature, less than ColumnTopPlausible()'s low bound above the
// first or more than its high bound; fewer than kMinimumSoundingLevels
// levels with a temperature; a layer warmer than 255.15 K with no humidity
// around its middle; a profile CheckProfile refuses (vapour of the
// sounding's that would leave no nitrogen), with its fault as a profile given
// as fields is told it. The profile given fills the column without a fault.
// Computed inside the caller's computation (numeric/computation.h). The
// vapour the model's air does not hold goes to `notes` when given.
Profile SoundingProfile(const Sounding& sounding, std::optional<double> topMetres, char decimalSeparator = '.',
                        std::vector<VapourNote>* notes = nullptr);

}  // namespace atmosphere
