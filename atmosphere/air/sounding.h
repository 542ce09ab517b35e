// A radiosonde sounding: its levels from the ground up, each a height and a
// pressure, and where the sonde gave them a temperature and a humidity (a
// dew point or a relative humidity); the ranges its values lie in; and a
// sounding that cannot be used, with its French message.
#pragma once

#include "numeric/errors.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace atmosphere {

struct SoundingLevel {
    int line = 0;                            // of the file that gives it; 0 for none
    double height = 0;                       // m above sea level
    double pressure = 0;                     // Pa
    std::optional<double> temperature;       // K
    std::optional<double> dewPoint;          // K
    std::optional<double> relativeHumidity;  // %
};

// Levels by increasing height, their pressures never rising.
struct Sounding {
    std::string name;  // the file's base name, as messages name it
    std::vector<SoundingLevel> levels;
};

// A column is made of a sounding's levels with a temperature: every layer's
// temperature lies between two of them, so at least this many.
inline constexpr int kMinimumSoundingLevels = 2;

// The values of a sounding, in the units of SoundingLevel, bounds included.
enum class SoundingQuantity { Height, Pressure, Temperature, DewPoint, RelativeHumidity };
struct SoundingRange {
    double low;
    double high;
};
// Heights from −500 m (the shores of the Dead Sea) to 60 km (above where
// sondes burst); pressures, temperatures and dew points those of the lower
// atmosphere, as profiles take them plausible (atmosphere/model/profile.h);
// relative humidities from 0 to 100 %.
SoundingRange SoundingRangeOf(SoundingQuantity quantity);

// Where a message about a sounding points: the file (a path or a name), its
// line and the column's name as the file writes it.
struct SoundingPlace {
    std::string file;
    int line = 0;        // 0: the file as a whole
    std::string column;  // empty: no one column
};
// "Sondage « essai.txt », ligne 12, colonne « TEMP » : "
std::string SoundingPlaceText(const SoundingPlace& place);

// A sounding that cannot be used: its message names the file, the line and
// the column, and says what is wrong and what is expected.
class SoundingError : public numeric::Exception {
public:
    SoundingError(SoundingPlace place, const std::string& what)
        : Exception(SoundingPlaceText(place) + what), place_(std::move(place))
    {
    }
    const SoundingPlace& Place() const { return place_; }

private:
    SoundingPlace place_;
};

// What a sounding with `count` levels with a temperature is refused with.
std::string TooFewSoundingLevelsText(int count);

}  // namespace atmosphere
