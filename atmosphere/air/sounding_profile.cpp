/*
 * Turns a sounding into a layered profile. Interpolated first sorts the levels into three lists by
 * height (log pressure, temperature, vapour mass fraction), so that a quantity missing at some
 * levels is bridged between those that have it. SoundingProfile then sets the column's base and
 * top from the temperature list, gives LayeredProfile the air that At computes, and has
 * CheckProfile examine the result. What cannot be used is refused with a SoundingError that names
 * the sounding.
 */
#include "atmosphere/air/sounding_profile.h"

#include "atmosphere/air/moist_air.h"
#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_check.h"
#include "atmosphere/model/profile_problem.h"
#include "numeric/check.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"

#include <cmath>

using numeric::Extended;

namespace atmosphere {
namespace {

// A value known at some levels, at a height.
struct Known {
    Extended height;
    Extended value;
    int line;
};

// The two of `known` (by increasing height) around `z`: the last at or below
// it and the first above it; none where z is outside them. At a level's own
// height, that level and the next (or the level twice at the top).
std::optional<std::pair<const Known*, const Known*>> Around(const std::vector<Known>& known, Extended z)
{
    // Each interval includes its lower end only: with levels at 0, 100 and 200 m, z = 100 gives
    // the pair (100, 200). Writing k + 1 < size() keeps an empty list from wrapping the unsigned
    // size. The pointers returned lead into `known`, which must stay unchanged while they are
    // used.
    for (std::size_t k = 0; k + 1 < known.size(); ++k) {
        if (known[k].height <= z && z < known[k + 1].height)
            return std::make_pair(&known[k], &known[k + 1]);
    }
    if (!known.empty() && known.back().height == z)
        return std::make_pair(&known.back(), &known.back());
    return std::nullopt;
}

// How far z lies from a to b, 0 to 1.
Extended Fraction(const Known& a, const Known& b, Extended z)
{
    // Equal addresses mark the top level that Around returns twice; its height difference is zero
    // and must not be divided by.
    return &a == &b ? Extended(0.0L) : (z - a.height) / (b.height - a.height);
}

Extended Linear(const Known& a, const Known& b, Extended z)
{
    // With 280 at 0 m and 270 at 1000 m, z = 250 gives 280 + (−10) × 0.25 = 277.5.
    return a.value + (b.value - a.value) * Fraction(a, b, z);
}

// Keeps a reference to the sounding, which must outlive it. The lists are filled in the
// constructor and only read afterwards.
class Interpolated {
public:
    Interpolated(const Sounding& sounding, char separator) : sounding_(sounding), separator_(separator)
    {
        for (const SoundingLevel& level : sounding.levels) {
            // Strictly increasing heights keep the divisor in Fraction above zero. Every level
            // enters pressures_, so its last entry is the previous level; the other lists take
            // some of the same levels in the same order and are increasing too.
            SKYCALC_CHECK(pressures_.empty() || Extended(level.height) > pressures_.back().height,
                          "a sounding's heights increasing");
            // A straight line in the logarithm gives a geometric mean halfway: between 100000 and
            // 81000 Pa, At finds 90000 Pa.
            pressures_.push_back({level.height, numeric::Ln(Extended(level.pressure)), level.line});
            if (level.temperature)
                temperatures_.push_back({level.height, *level.temperature, level.line});
            if (const std::optional<Extended> e = VapourPressure(level))
                vapours_.push_back({level.height, VapourMassFraction(*e, level.pressure), level.line});
        }
    }

    const std::vector<Known>& Temperatures() const { return temperatures_; }

    AirSample At(Extended z, int layer) const
    {
        // Both pairs exist for a height between the first and last temperature levels, the limits
        // SoundingProfile sets to the column; pressures_ covers at least that span.
        const auto t = Around(temperatures_, z);
        const auto p = Around(pressures_, z);
        SKYCALC_CHECK(t && p, "a layer's middle within the sounding's levels");
        AirSample air;
        air.temperature = Linear(*t->first, *t->second, z);
        air.pressure = numeric::Exp(Linear(*p->first, *p->second, z));
        // Vapour may be unknown around z. Then CondensationLimit decides: where it gives no limit
        // the fraction stays as AirSample initialises it, and where it gives one the layer is
        // refused.
        if (const auto q = Around(vapours_, z)) {
            air.vapourFraction = Linear(*q->first, *q->second, z);
        } else if (CondensationLimit(numeric::Store(air.temperature))) {
            throw Refusal("la couche " + std::to_string(layer) + ", à " + Number(z) + " m (mi-hauteur) et " +
                          Number(air.temperature) + " K, n'a pas d'humidité : " + NoHumidityText(z));
        }
        return air;
    }

    SoundingError Refusal(const std::string& what) const { return SoundingError({sounding_.name, 0, {}}, what); }
    std::string Number(Extended value) const { return numeric::FloatToStr(value, separator_); }

private:
    // A level's vapour pressure (Pa), from its dew point, or else from its
    // relative humidity and its temperature; none without.
    static std::optional<Extended> VapourPressure(const SoundingLevel& level)
    {
        // The dew point wins when a level has both. A relative humidity needs the temperature of
        // its own level: 50 % there gives half the saturation pressure, and without a temperature
        // the level adds nothing to vapours_.
        if (level.dewPoint)
            return SaturationVapourPressure(*level.dewPoint);
        if (level.relativeHumidity && level.temperature)
            return Extended(*level.relativeHumidity) / 100.0L * SaturationVapourPressure(*level.temperature);
        return std::nullopt;
    }

    std::string NoHumidityText(Extended z) const
    {
        // Called once Around has found no pair in vapours_. The empty list is dealt with first
        // because front() and back() need an element; after that, a height not below the first
        // level is above the last.
        if (vapours_.empty())
            return "aucun niveau du sondage n'en donne";
        if (z < vapours_.front().height)
            return "aucun niveau n'en donne au-dessous de " + Number(vapours_.front().height) + " m (ligne " +
                   std::to_string(vapours_.front().line) + ")";
        return "aucun niveau n'en donne au-dessus de " + Number(vapours_.back().height) + " m (ligne " +
               std::to_string(vapours_.back().line) + ")";
    }

    const Sounding& sounding_;
    char separator_;
    std::vector<Known> pressures_;     // the logarithm of the pressure (Pa), every level
    std::vector<Known> temperatures_;  // K
    std::vector<Known> vapours_;       // kg/kg
};

// What CheckProfile finds in a sounding's profile, as its message says it of
// a profile given as fields: the layer, the field, the values computed.
std::string CheckedText(const Profile& profile, const ProfileFault& fault, char separator)
{
    ProfileProblem problem;
    problem.kind = ProfileProblem::Kind::Check;
    problem.place.layer = fault.layer;
    // Only an out-of-range fault names one field and its value; other kinds give the layer and
    // their culprits.
    if (fault.kind == ProfileFault::Kind::OutOfRange) {
        problem.place.field = std::string(fault.field);
        problem.text = numeric::FloatToStr(fault.value, separator);
    }
    for (const Implausible& culprit : fault.culprits)
        problem.culpritTexts.push_back(numeric::FloatToStr(culprit.value, separator));
    // A lone culprit gets a place of its own, while several are passed on by their values only.
    if (fault.culprits.size() == 1)
        problem.culpritPlace = {std::nullopt, 0, std::string(fault.culprits.front().field),
                                fault.culprits.front().layer};
    problem.check = fault;
    problem.profile = profile;
    std::string text = ProfileProblemText(problem, separator);
    text[0] = text[0] == 'C' ? 'c' : text[0] == 'P' ? 'p' : text[0];  // "Couche 1 : ", "Profil : " within a sentence
    return text;
}

}  // namespace

Profile SoundingProfile(const Sounding& sounding, std::optional<double> topMetres, char decimalSeparator,
                        std::vector<VapourNote>* notes)
{
    const Interpolated air(sounding, decimalSeparator);
    const std::vector<Known>& temperatures = air.Temperatures();
    // Tested before front() and back(), which an empty list does not have.
    if (temperatures.size() < static_cast<std::size_t>(kMinimumSoundingLevels))
        throw air.Refusal(TooFewSoundingLevelsText(static_cast<int>(temperatures.size())));
    const Known& first = temperatures.front();
    const Known& last = temperatures.back();
    const auto level = [&](const Known& k) {
        return air.Number(k.height) + " m (ligne " + std::to_string(k.line) + ")";
    };
    const Extended base = first.height;
    Extended top = last.height;
    // The default top is the lower of the last temperature level and kColumnHeight above the base,
    // so only a requested top needs comparing with that last level. Its finiteness is tested
    // first, since a NaN has no order for the later comparisons.
    if (!topMetres) {
        if (base + Extended(kColumnHeight) < top)
            top = base + Extended(kColumnHeight);
    } else if (!std::isfinite(*topMetres)) {
        throw air.Refusal("le sommet de la colonne n'est pas un nombre fini");
    } else {
        top = *topMetres;
        if (top > last.height)
            throw air.Refusal("le sommet " + air.Number(top) +
                              " m est au-dessus du dernier niveau avec une température, à " + level(last));
    }
    // The limits apply to the thickness, not to the altitude: a base at 300 m and a top at 10300 m
    // make 10000 m. They hold for the default top too, so temperatures that stop too low are
    // refused here.
    const PlausibleRange& column = ColumnTopPlausible();
    if (top - base < Extended(column.low))
        throw air.Refusal("le sommet " + air.Number(top) + " m est à moins de " + air.Number(column.low) +
                          " m au-dessus du premier niveau avec une température, à " + level(first) +
                          " ; la colonne a au moins " + air.Number(column.low) + " m");
    if (top - base > Extended(column.high))
        throw air.Refusal("du premier niveau avec une température, à " + level(first) + ", au sommet " +
                          air.Number(top) + " m, la colonne dépasse les " + air.Number(column.high) +
                          " m que le modèle décrit");
    // At uses the layer number only to name the layer in a refusal.
    const Profile profile = LayeredProfile(
        base, top, [&](Extended z, int layer) { return air.At(z, layer); }, notes);
    if (const std::optional<ProfileFault> fault = CheckProfile(profile))
        throw air.Refusal("la colonne qu'il donne ne se remplit pas ; " +
                          CheckedText(profile, *fault, decimalSeparator));
    return profile;
}

}  // namespace atmosphere
