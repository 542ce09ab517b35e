// The layer column: 20 stacked layers of air, layer 1 at the ground, each
// described by twelve values. "Entrée données" fills it from constants; the
// view and the estimates only read it.
#pragma once

#include "numeric/check.h"
#include "numeric/extended.h"

#include <array>
#include <optional>

namespace atmosphere {

inline constexpr int kLayers = 20;

// One value per layer, indexed 1 to 20; any other index stops the program,
// in every build type.
class LayerArray {
public:
    double& operator[](int i)
    {
        SKYCALC_CHECK(i >= 1 && i <= kLayers, "layer index out of 1..20");
        return values_[static_cast<std::size_t>(i - 1)];
    }
    double operator[](int i) const
    {
        SKYCALC_CHECK(i >= 1 && i <= kLayers, "layer index out of 1..20");
        return values_[static_cast<std::size_t>(i - 1)];
    }
    const std::array<double, kLayers>& values() const { return values_; }

private:
    std::array<double, kLayers> values_{};
};

struct LayerColumn {
    // Physical state.
    LayerArray li;      // thickness, m
    LayerArray rhoi;    // density of the mixture, condensed water included, kg/m3
    LayerArray pi;      // pressure, Pa
    LayerArray tempi;   // temperature, K
    LayerArray Rchimi;  // specific gas constant of the mixture, J/(kg K)
    // Composition, as mass fractions of the whole mixture.
    LayerArray zetao2;
    LayerArray zetan2;      // nitrogen, the remainder to 1
    LayerArray zetaco;
    LayerArray zetaco2;
    LayerArray zetanox;
    LayerArray zetah2ovap;  // water vapour
    LayerArray zetah2ols;   // condensed water (cloud)
};

// Which layers start with their vapour 5.2 % above saturation: none in
// variant 1, layer 3 in variant 2, layers 3 to 8 in variant 3.
bool IsSupersaturated(int variant, int layer);

// The mass fraction of water vapour a layer can hold at temperature T (K),
// rounded to double; empty outside the five temperature bands (bounds
// excluded), where the limit is not defined.
std::optional<double> CondensationLimit(double T);

// Thickness, temperature profile, fixed gases and starting water vapour.
void InitialiseColumn(LayerColumn& column, int variant);

// Condensation, nitrogen remainder, gas constant, and pressure and density by
// hydrostatic balance from the reference pressure of layer 10.
void BalanceColumn(LayerColumn& column);

// "Entrée données": both of the above, overwriting every value.
inline void FillColumn(LayerColumn& column, int variant)
{
    InitialiseColumn(column, variant);
    BalanceColumn(column);
}

// The column sum from layer 1 to layer 20, each partial sum stored.
double ColumnSum(const LayerArray& values);

// The fraction of a wave taken out across an optical depth: 1 - exp(-depth).
numeric::Extended AttenuatedFraction(double depth);

}  // namespace atmosphere
