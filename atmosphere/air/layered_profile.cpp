/*
 * Samples an air, through the caller's function, at the middle of equally thick layers and turns
 * each sample into one layer of a model profile. Vapour is stored relative to the condensation
 * limit; where there is no limit, or the vapour exceeds it, a note is collected, and a separate
 * step turns the notes into French lines.
 */
#include "atmosphere/air/layered_profile.h"

#include "atmosphere/air/moist_air.h"
#include "atmosphere/model/column.h"
#include "numeric/check.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"

#include <algorithm>
#include <optional>
#include <span>

using numeric::Extended;
using numeric::Store;

namespace atmosphere {
namespace {

constexpr Extended kOxygen = 0.2314L;                     // kg/kg
constexpr Extended kCarbonDioxideVolume = 420e-6L;        // mol/mol
constexpr Extended kCarbonDioxideMolarMass = 0.0440095L;  // kg/mol
constexpr Extended kCarbonMonoxide = 1.2e-7L;             // kg/kg
constexpr Extended kNitrogenOxides = 3e-8L;               // kg/kg
constexpr Extended kBoiling = 373.15L;                    // K

// Four significant digits: what a note needs of a figure.
std::string Figure(double value, char separator) { return numeric::FormatGeneral(value, 4, separator); }

// The temperature below which the model's air holds no water: the coldest of
// the water's edges.
Extended Coldest()
{
    const std::span<const Extended> edges = WaterTemperatureEdges();
    return *std::min_element(edges.begin(), edges.end());
}

}  // namespace

FixedGases TodaysAir()
{
    // Carbon dioxide goes from a volume to a mass fraction by the ratio of molar masses: 420e-6 ×
    // 0.0440095 / 0.0289644 ≈ 6.38e-4 kg/kg.
    return {Store(kOxygen), Store(kCarbonMonoxide),
            Store(kCarbonDioxideVolume * kCarbonDioxideMolarMass / kDryAirMolarMass), Store(kNitrogenOxides)};
}

Profile LayeredProfile(Extended base, Extended top, const AirAt& air, std::vector<VapourNote>* notes)
{
    SKYCALC_CHECK(top > base, "a layered column's top above its base");
    Profile p;
    const FixedGases gases = TodaysAir();
    const double thickness = Store((top - base) / Extended(kLayers));
    for (int i = 1; i <= kLayers; ++i) {
        // Uses the thickness as rounded for storage, so the sampled heights match the layers the
        // profile holds. From 0 to 20000 m in 20 layers, layer 3 is sampled at 2 × 1000 + 500 =
        // 2500 m.
        const Extended middle = base + Extended(thickness) * Extended(i - 1) + Extended(thickness) / 2.0L;
        const AirSample sample = air(middle, i);
        // With boiling ruled out, a missing limit below means air too cold to hold water, as the
        // NotHeld note's text says.
        SKYCALC_CHECK(sample.temperature < kBoiling, "the air of a layered column below boiling");
        p.li[i] = thickness;
        p.tempi[i] = Store(sample.temperature);
        p.zetao2[i] = gases.zetao2;
        p.zetaco[i] = gases.zetaco;
        p.zetaco2[i] = gases.zetaco2;
        p.zetanox[i] = gases.zetanox;
        const double vapour = Store(sample.vapourFraction);
        const std::optional<double> limit = CondensationLimit(p.tempi[i]);
        // A vapour of 0.006 against a limit of 0.004 is stored as 1.5, uncapped.
        p.saturation[i] = limit ? Store(Extended(vapour) / *limit) : 0;
        // Dry air loses nothing when there is no limit, so it gets no note.
        if (notes && vapour > 0 && !limit)
            notes->push_back({VapourNote::NotHeld, i, p.tempi[i], vapour, 0});
        else if (notes && limit && vapour > *limit)
            notes->push_back({VapourNote::AboveLimit, i, p.tempi[i], vapour, *limit});
        if (i == kLayeredReferenceLayer)
            p.referencePressure = Store(sample.pressure);
    }
    p.referenceLayer = kLayeredReferenceLayer;
    return p;
}

std::vector<std::string> VapourNoteTexts(const std::vector<VapourNote>& notes, char separator)
{
    std::vector<std::string> texts;
    for (const VapourNote& note : notes) {
        std::string text = "couche " + std::to_string(note.layer) + " : vapeur " +
                           Figure(note.vapourFraction, separator) + " kg/kg à " + Figure(note.temperature, separator) +
                           " K";
        if (note.kind == VapourNote::NotHeld)
            text += " ; sous " + numeric::FloatToStr(Coldest(), separator) +
                    " K, l'air du modèle ne tient pas d'eau : saturation 0";
        else
            text += ", au-dessus de la limite de condensation " + Figure(note.limit, separator) +
                    " kg/kg ; « Entrée données » en fait de l'eau de nuage";
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace atmosphere
