#include "atmosphere/model/column.h"

#include "atmosphere/model/profile.h"
#include "numeric/faults.h"

using numeric::Extended;
using numeric::Store;

namespace atmosphere {
namespace {

// Condensation limit, piecewise linear in the temperature t in degrees
// Celsius: ((t - low) * rise) / width + base within each band.
struct CondensationBand {
    Extended lowK;  // band bounds in kelvin, both excluded
    Extended highK;
    Extended lowC;  // lower edge in degrees Celsius
    Extended rise;
    Extended width;
    Extended base;
};

constexpr CondensationBand kBands[] = {
    {338.15L, 373.15L, 65.0L, 0.7L, 35.0L, 0.3L},       {303.15L, 338.15L, 30.0L, 0.26912L, 35.0L, 0.03088L},
    {273.15L, 303.15L, 0.0L, 0.02718L, 30.0L, 0.0037L}, {263.15L, 273.15L, -10.0L, 0.0021L, 10.0L, 0.0016L},
    {255.15L, 263.15L, -18.0L, 0.0016L, 8.0L, 0.0L},
};

constexpr Extended kBoiling = 373.15L;   // above it, all water is vapour
constexpr Extended kFreezing = 255.15L;  // below it, the air holds no water

// Every temperature the steps of the water compare a layer's with.
constexpr auto kWaterEdges = [] {
    std::array<Extended, 2 * std::size(kBands) + 2> edges{};
    std::size_t n = 0;
    for (const CondensationBand& b : kBands) {
        edges[n++] = b.lowK;
        edges[n++] = b.highK;
    }
    edges[n++] = kBoiling;
    edges[n++] = kFreezing;
    return edges;
}();

constexpr Extended kGravity = 9.81L;
constexpr Extended kWaterDensity = 1000.0L;

void NitrogenRemainder(LayerColumn& c, int& layer)
{
    for (int i = 1; i <= kLayers; ++i) {
        layer = i;
        c.zetan2[i] = Store(Extended(1.0L) - c.zetao2[i] - c.zetaco[i] - c.zetaco2[i] - c.zetanox[i] - c.zetah2ovap[i] -
                            c.zetah2ols[i]);
    }
}

// Ideal-gas density of layer i, then corrected for the volume its condensed
// water takes up at 1000 kg/m3 and for that water's own mass.
void SetDensity(LayerColumn& c, int i)
{
    c.rhoi[i] = Store(Extended(c.pi[i]) / (Extended(c.Rchimi[i]) * c.tempi[i]));
    const Extended rho = c.rhoi[i];
    const Extended ols = c.zetah2ols[i];
    c.rhoi[i] = Store((1.0L - ols * rho / kWaterDensity) * rho + (kWaterDensity * ols) * rho / kWaterDensity);
}

}  // namespace

std::optional<double> CondensationLimit(double T)
{
    for (const CondensationBand& b : kBands) {
        if (Extended(T) > b.lowK && Extended(T) < b.highK)
            return Store((((Extended(T) - 273.15L) - b.lowC) * b.rise) / b.width + b.base);
    }
    return std::nullopt;
}

std::span<const Extended> WaterTemperatureEdges() { return kWaterEdges; }

void FillColumn(LayerColumn& c, const Profile& profile)
{
    FillProgress progress;
    FillColumn(c, profile, progress);
}

void FillColumn(LayerColumn& c, const Profile& profile, FillProgress& progress)
{
    progress.step = FillProgress::Step::OwnLayer;
    int& layer = progress.layer;
    // Thickness, temperature and the fixed gases, as the profile gives them.
    c.li = profile.li;
    c.tempi = profile.tempi;
    c.zetao2 = profile.zetao2;
    c.zetaco = profile.zetaco;
    c.zetaco2 = profile.zetaco2;
    c.zetanox = profile.zetanox;

    // Starting vapour: the saturation factor times the condensation limit.
    for (int i = 1; i <= kLayers; ++i) {
        layer = i;
        const double T = c.tempi[i];
        c.zetah2ovap[i] = profile.saturation[i];
        if (Extended(T) > kBoiling) {
            // the limit counts as 1: the vapour keeps its saturation factor
        } else if (const std::optional<double> conccondens = CondensationLimit(T)) {
            c.zetah2ovap[i] = Store(Extended(c.zetah2ovap[i]) * *conccondens);
        } else if (Extended(T) < kFreezing) {
            c.zetah2ovap[i] = 0;
        }
    }

    for (int i = 1; i <= kLayers; ++i)
        c.zetah2ols[i] = 0;
    NitrogenRemainder(c, layer);

    // The gas constant counts the vapour as it stands before condensation.
    for (int i = 1; i <= kLayers; ++i) {
        layer = i;
        c.Rchimi[i] = Store((Extended(260.0L) * c.zetao2[i] + Extended(297.0L) * c.zetan2[i] +
                             Extended(297.0L) * c.zetaco[i] + Extended(189.0L) * c.zetaco2[i] +
                             Extended(189.0L) * c.zetanox[i] + Extended(462.0L) * c.zetah2ovap[i]) /
                            (Extended(1.0L) - c.zetah2ols[i]));
    }

    // Condensation: vapour above the limit becomes cloud water.
    for (int i = 1; i <= kLayers; ++i) {
        layer = i;
        const double T = c.tempi[i];
        if (Extended(T) > kBoiling) {
            c.zetah2ovap[i] = Store(Extended(c.zetah2ols[i]) + c.zetah2ovap[i]);
            c.zetah2ols[i] = 0;
        } else if (const std::optional<double> conccondens = CondensationLimit(T)) {
            if (c.zetah2ovap[i] > *conccondens) {
                c.zetah2ols[i] = Store((Extended(c.zetah2ovap[i]) - *conccondens) + c.zetah2ols[i]);
                c.zetah2ovap[i] = *conccondens;
            }
        } else if (Extended(T) < kFreezing) {
            c.zetah2ols[i] = 0;
            c.zetah2ovap[i] = 0;
        }
    }
    NitrogenRemainder(c, layer);

    // Hydrostatic balance from the reference layer, downwards then upwards.
    const int reference = profile.referenceLayer;
    progress.step = FillProgress::Step::Balance;
    layer = reference;
    c.pi[reference] = Store(Extended(profile.referencePressure));
    SetDensity(c, reference);
    for (int ijk = reference - 1; ijk >= 1; --ijk) {
        layer = ijk;
        c.pi[ijk] = Store(kGravity * c.rhoi[ijk + 1] * c.li[ijk + 1] + c.pi[ijk + 1]);
        SetDensity(c, ijk);
    }
    for (int i = reference + 1; i <= kLayers; ++i) {
        layer = i;
        c.pi[i] = Store(c.pi[i - 1] - kGravity * c.rhoi[i - 1] * c.li[i - 1]);
        SetDensity(c, i);
    }
}

void FillColumn(LayerColumn& c, int variant) { FillColumn(c, BuiltInProfile(variant)); }

double ColumnSum(const LayerArray& values)
{
    double total = 0;
    for (int i = 1; i <= kLayers; ++i)
        total = Store(Extended(total) + values[i]);
    return total;
}

Extended AttenuatedFraction(double depth) { return Extended(1.0L) - numeric::Exp(-Extended(depth)); }

}  // namespace atmosphere
