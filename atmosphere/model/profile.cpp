#include "atmosphere/model/profile.h"

#include "numeric/faults.h"

#include <cmath>

using numeric::Extended;
using numeric::Store;

namespace atmosphere {
namespace {

// The plausible ranges, one table for the check, its messages and the
// README's table of profile fields (which gives the reason for each). The
// built-in profiles and the example profiles lie within every one.
constexpr std::string_view kMassFraction = "une fraction massique en kg/kg, pas un pourcentage ni des ppm";
constexpr ProfileInput kInputs[] = {
    {ColumnArrayName(&LayerColumn::li),
     &Profile::li,
     &LayerColumn::li,
     ProfileRange::Positive,
     {1, 20000, "m", "l'épaisseur d'une couche en m, pas en km"},
     "épaisseur"},
    {ColumnArrayName(&LayerColumn::tempi),
     &Profile::tempi,
     &LayerColumn::tempi,
     ProfileRange::Positive,
     {150, 350, "K", "une température en K, pas en °C"},
     "température"},
    {ColumnArrayName(&LayerColumn::zetao2),
     &Profile::zetao2,
     &LayerColumn::zetao2,
     ProfileRange::Fraction,
     {0.15, 0.3, "", kMassFraction},
     "fraction massique d'O2"},
    {ColumnArrayName(&LayerColumn::zetaco),
     &Profile::zetaco,
     &LayerColumn::zetaco,
     ProfileRange::Fraction,
     {0, 0.001, "", kMassFraction},
     "fraction massique de CO"},
    {ColumnArrayName(&LayerColumn::zetaco2),
     &Profile::zetaco2,
     &LayerColumn::zetaco2,
     ProfileRange::Fraction,
     {0, 0.01, "", kMassFraction},
     "fraction massique de CO2"},
    {ColumnArrayName(&LayerColumn::zetanox),
     &Profile::zetanox,
     &LayerColumn::zetanox,
     ProfileRange::Fraction,
     {0, 0.0001, "", kMassFraction},
     "fraction massique de NOx"},
    {"saturation",
     &Profile::saturation,
     nullptr,
     ProfileRange::NonNegative,
     {0, 3, "", "un multiple de la limite de condensation, pas un pourcentage"},
     "vapeur d'eau au départ / limite de condensation"},
};
constexpr PlausibleRange kReferencePressurePlausible{10, 110000, "Pa", "une pression en Pa, pas en hPa"};
constexpr PlausibleRange kGroundPressurePlausible{50000, 110000, "Pa", "une pression en Pa, pas en hPa"};
constexpr PlausibleRange kColumnTopPlausible{100, 50000, "m", "des épaisseurs en m, pas en km"};

// Weights of layer 10 and layer 1 in the temperature of layers 2 to 9.
constexpr Extended kWeightTop[] = {0.11L, 0.22L, 0.33L, 0.44L, 0.55L, 0.66L, 0.77L, 0.88L};
constexpr Extended kWeightGround[] = {0.89L, 0.78L, 0.67L, 0.56L, 0.45L, 0.34L, 0.23L, 0.12L};

constexpr int kReferenceLayer = 10;
constexpr Extended kReferencePressure = 30403.275771278186L;  // Pa

// Which layers start with their vapour 5.2 % above saturation: none in
// variant 1, layer 3 in variant 2, layers 3 to 8 in variant 3.
bool IsSupersaturated(int variant, int layer)
{
    switch (variant) {
    case 2: return layer == 3;
    case 3: return layer >= 3 && layer <= 8;
    default: return false;
    }
}

}  // namespace

bool InProfileRange(double value, ProfileRange range)
{
    if (!std::isfinite(value))
        return false;
    switch (range) {
    case ProfileRange::Positive: return value > 0;
    case ProfileRange::Fraction: return value >= 0 && value <= 1;
    case ProfileRange::NonNegative: return value >= 0;
    }
    return false;
}

std::span<const ProfileInput> ProfileInputs() { return kInputs; }

const ProfileInput* FindProfileInput(std::string_view name)
{
    for (const ProfileInput& input : kInputs) {
        if (input.name == name)
            return &input;
    }
    return nullptr;
}

const PlausibleRange& ReferencePressurePlausible() { return kReferencePressurePlausible; }
const PlausibleRange& GroundPressurePlausible() { return kGroundPressurePlausible; }
const PlausibleRange& ColumnTopPlausible() { return kColumnTopPlausible; }

Profile BuiltInProfile(int variant)
{
    Profile p;
    // Thickness: ten layers share the first 100000/9 m, ten more of 1000 m.
    for (int i = 1; i <= 10; ++i)
        p.li[i] = Store(Extended(10000.0L) / 9.0L);
    for (int i = 11; i <= kLayers; ++i)
        p.li[i] = 1000;

    // Temperature: constant from layer 10 up, 2^(1/4) times warmer at the
    // ground, and between them in fixed steps.
    p.tempi[10] = Store(243.15L);
    for (int i = 11; i <= kLayers; ++i)
        p.tempi[i] = p.tempi[10];
    p.tempi[1] = Store(numeric::Sqrt(numeric::Sqrt(Extended(2.0L))) * p.tempi[10]);
    for (int i = 2; i <= 9; ++i)
        p.tempi[i] = Store(kWeightTop[i - 2] * p.tempi[10] + kWeightGround[i - 2] * p.tempi[1]);

    // Fixed gases; carbon dioxide only in the five lowest layers.
    for (int i = 1; i <= kLayers; ++i)
        p.zetao2[i] = Store(0.21L);
    for (int i = 1; i <= kLayers; ++i)
        p.zetaco[i] = Store(0.00025L);
    for (int i = 1; i <= kLayers; ++i)
        p.zetaco2[i] = 0;
    p.zetaco2[1] = Store(0.005L);
    p.zetaco2[2] = Store(0.004L);
    p.zetaco2[3] = Store(0.003L);
    p.zetaco2[4] = Store(0.002L);
    p.zetaco2[5] = Store(0.001L);
    for (int i = 1; i <= kLayers; ++i)
        p.zetanox[i] = Store(2e-07L);

    // Saturated vapour, or 5.2 % above saturation in the variant's layers.
    for (int i = 1; i <= kLayers; ++i)
        p.saturation[i] = IsSupersaturated(variant, i) ? Store(1.052L) : 1;

    p.referenceLayer = kReferenceLayer;
    p.referencePressure = Store(kReferencePressure);
    return p;
}

}  // namespace atmosphere
