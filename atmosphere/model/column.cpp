#include "atmosphere/model/column.h"

#include "numeric/faults.h"

using numeric::Extended;
using numeric::Store;

namespace atmosphere {
namespace {

// Condensation limit, piecewise linear in the temperature t in degrees
// Celsius: ((t - low) * rise) / width + base within each band.
struct CondensationBand {
    Extended lowK;   // band bounds in kelvin, both excluded
    Extended highK;
    Extended lowC;   // lower edge in degrees Celsius
    Extended rise;
    Extended width;
    Extended base;
};

constexpr CondensationBand kBands[] = {
    {338.15L, 373.15L, 65.0L, 0.7L, 35.0L, 0.3L},
    {303.15L, 338.15L, 30.0L, 0.26912L, 35.0L, 0.03088L},
    {273.15L, 303.15L, 0.0L, 0.02718L, 30.0L, 0.0037L},
    {263.15L, 273.15L, -10.0L, 0.0021L, 10.0L, 0.0016L},
    {255.15L, 263.15L, -18.0L, 0.0016L, 8.0L, 0.0L},
};

constexpr Extended kBoiling = 373.15L;   // above it, all water is vapour
constexpr Extended kFreezing = 255.15L;  // below it, the air holds no water

// Weights of layer 10 and layer 1 in the temperature of layers 2 to 9.
constexpr Extended kWeightTop[] = {0.11L, 0.22L, 0.33L, 0.44L, 0.55L, 0.66L, 0.77L, 0.88L};
constexpr Extended kWeightGround[] = {0.89L, 0.78L, 0.67L, 0.56L, 0.45L, 0.34L, 0.23L, 0.12L};

constexpr int kReferenceLayer = 10;
constexpr Extended kReferencePressure = 30403.275771278186L;  // Pa
constexpr Extended kGravity = 9.81L;
constexpr Extended kWaterDensity = 1000.0L;

void NitrogenRemainder(LayerColumn& c)
{
    for (int i = 1; i <= kLayers; ++i) {
        c.zetan2[i] = Store(Extended(1.0L) - c.zetao2[i] - c.zetaco[i] - c.zetaco2[i] - c.zetanox[i] -
                            c.zetah2ovap[i] - c.zetah2ols[i]);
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

bool IsSupersaturated(int variant, int layer)
{
    switch (variant) {
    case 2: return layer == 3;
    case 3: return layer >= 3 && layer <= 8;
    default: return false;
    }
}

std::optional<double> CondensationLimit(double T)
{
    for (const CondensationBand& b : kBands) {
        if (Extended(T) > b.lowK && Extended(T) < b.highK)
            return Store((((Extended(T) - 273.15L) - b.lowC) * b.rise) / b.width + b.base);
    }
    return std::nullopt;
}

void InitialiseColumn(LayerColumn& c, int variant)
{
    numeric::ClearFpuFaults();
    // Thickness: ten layers share the first 100000/9 m, ten more of 1000 m.
    for (int i = 1; i <= 10; ++i)
        c.li[i] = Store(Extended(10000.0L) / 9.0L);
    for (int i = 11; i <= kLayers; ++i)
        c.li[i] = 1000;

    // Temperature: constant from layer 10 up, 2^(1/4) times warmer at the
    // ground, and between them in fixed steps.
    c.tempi[10] = Store(243.15L);
    for (int i = 11; i <= kLayers; ++i)
        c.tempi[i] = c.tempi[10];
    c.tempi[1] = Store(numeric::Sqrt(numeric::Sqrt(Extended(2.0L))) * c.tempi[10]);
    for (int i = 2; i <= 9; ++i)
        c.tempi[i] = Store(kWeightTop[i - 2] * c.tempi[10] + kWeightGround[i - 2] * c.tempi[1]);

    // Fixed gases; carbon dioxide only in the five lowest layers.
    for (int i = 1; i <= kLayers; ++i)
        c.zetao2[i] = Store(0.21L);
    for (int i = 1; i <= kLayers; ++i)
        c.zetaco[i] = Store(0.00025L);
    for (int i = 1; i <= kLayers; ++i)
        c.zetaco2[i] = 0;
    c.zetaco2[1] = Store(0.005L);
    c.zetaco2[2] = Store(0.004L);
    c.zetaco2[3] = Store(0.003L);
    c.zetaco2[4] = Store(0.002L);
    c.zetaco2[5] = Store(0.001L);
    for (int i = 1; i <= kLayers; ++i)
        c.zetanox[i] = Store(2e-07L);

    // Starting vapour: the saturation factor times the condensation limit.
    for (int i = 1; i <= kLayers; ++i) {
        const double T = c.tempi[i];
        c.zetah2ovap[i] = IsSupersaturated(variant, i) ? Store(1.052L) : 1;
        if (Extended(T) > kBoiling) {
            // the limit counts as 1: the vapour keeps its saturation factor
        } else if (const std::optional<double> conccondens = CondensationLimit(T)) {
            c.zetah2ovap[i] = Store(Extended(c.zetah2ovap[i]) * *conccondens);
        } else if (Extended(T) < kFreezing) {
            c.zetah2ovap[i] = 0;
        }
    }
}

void BalanceColumn(LayerColumn& c)
{
    for (int i = 1; i <= kLayers; ++i)
        c.zetah2ols[i] = 0;
    NitrogenRemainder(c);

    // The gas constant counts the vapour as it stands before condensation.
    for (int i = 1; i <= kLayers; ++i) {
        c.Rchimi[i] = Store((Extended(260.0L) * c.zetao2[i] + Extended(297.0L) * c.zetan2[i] +
                             Extended(297.0L) * c.zetaco[i] + Extended(189.0L) * c.zetaco2[i] +
                             Extended(189.0L) * c.zetanox[i] + Extended(462.0L) * c.zetah2ovap[i]) /
                            (Extended(1.0L) - c.zetah2ols[i]));
    }

    // Condensation: vapour above the limit becomes cloud water.
    for (int i = 1; i <= kLayers; ++i) {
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
    NitrogenRemainder(c);

    // Hydrostatic balance from the reference layer, downwards then upwards.
    c.pi[kReferenceLayer] = Store(kReferencePressure);
    SetDensity(c, kReferenceLayer);
    for (int ijk = kReferenceLayer - 1; ijk >= 1; --ijk) {
        c.pi[ijk] = Store(kGravity * c.rhoi[ijk + 1] * c.li[ijk + 1] + c.pi[ijk + 1]);
        SetDensity(c, ijk);
    }
    for (int i = kReferenceLayer + 1; i <= kLayers; ++i) {
        c.pi[i] = Store(c.pi[i - 1] - kGravity * c.rhoi[i - 1] * c.li[i - 1]);
        SetDensity(c, i);
    }
}

double ColumnSum(const LayerArray& values)
{
    double total = 0;
    for (int i = 1; i <= kLayers; ++i)
        total = Store(Extended(total) + values[i]);
    return total;
}

Extended AttenuatedFraction(double depth)
{
    return Extended(1.0L) - numeric::Exp(-Extended(depth));
}

}  // namespace atmosphere
