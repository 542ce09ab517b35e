/*
 * Bounds a sounding's values and words the French texts of its refusals. SoundingError's
 * constructor puts SoundingPlaceText ahead of the reason it is given, so the file, line and column
 * open the message.
 */
#include "atmosphere/air/sounding.h"

#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_problem.h"
#include "atmosphere/model/profile_source.h"
#include "numeric/check.h"

namespace atmosphere {

SoundingRange SoundingRangeOf(SoundingQuantity quantity)
{
    switch (quantity) {
    case SoundingQuantity::Height: return {-500, 60000};
    case SoundingQuantity::Pressure: return {ReferencePressurePlausible().low, ReferencePressurePlausible().high};
    case SoundingQuantity::Temperature:
    case SoundingQuantity::DewPoint: {
        // The bounds come from the profile input named after the tempi array, so that soundings
        // and profiles accept the same temperatures; the dew point shares them.
        const ProfileInput* temperature = FindProfileInput(ColumnArrayName(&LayerColumn::tempi));
        SKYCALC_CHECK(temperature != nullptr, "the profile's temperature input");
        return {temperature->plausible.low, temperature->plausible.high};
    }
    case SoundingQuantity::RelativeHumidity: return {0, 100};
    }
    return {0, 0};
}

std::string SoundingPlaceText(const SoundingPlace& place)
{
    std::string text = "Sondage " + ProfileQuoted(ProfileSource::BaseName(place.file), 255);
    if (place.line != 0)
        text += ", ligne " + std::to_string(place.line);
    if (!place.column.empty())
        text += ", colonne " + ProfileQuoted(place.column);
    return text + " : ";
}

std::string TooFewSoundingLevelsText(int count)
{
    // French keeps the singular for 0 as well as for 1, hence > 1.
    return "le sondage a " + std::to_string(count) + (count > 1 ? " niveaux" : " niveau") +
           " avec une température ; il en faut au moins " + std::to_string(kMinimumSoundingLevels) +
           ", chaque couche prenant la température des niveaux qui encadrent son milieu";
}

}  // namespace atmosphere
