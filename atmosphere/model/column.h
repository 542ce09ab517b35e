// The layer column: 20 stacked layers of air, layer 1 at the ground, each
// described by twelve values. "Entrée données" fills it from a profile (the
// variant's own, or one read from a file); the view and the estimates only
// read it.
#pragma once

#include "numeric/check.h"
#include "numeric/extended.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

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
    LayerArray zetan2;  // nitrogen, the remainder to 1
    LayerArray zetaco;
    LayerArray zetaco2;
    LayerArray zetanox;
    LayerArray zetah2ovap;  // water vapour
    LayerArray zetah2ols;   // condensed water (cloud)
};

// The name of a layer's number (1 to 20) wherever layers are listed: a
// profile file's first field, a report's rows.
inline constexpr std::string_view kLayerName = "couche";

// The column's arrays under their own names, in the column's order: the names
// profiles, checks and reports give them.
struct NamedLayerArray {
    std::string_view name;
    LayerArray LayerColumn::*array;
};
inline constexpr NamedLayerArray kColumnArrays[] = {
    {"li", &LayerColumn::li},
    {"rhoi", &LayerColumn::rhoi},
    {"pi", &LayerColumn::pi},
    {"tempi", &LayerColumn::tempi},
    {"Rchimi", &LayerColumn::Rchimi},
    {"zetao2", &LayerColumn::zetao2},
    {"zetan2", &LayerColumn::zetan2},
    {"zetaco", &LayerColumn::zetaco},
    {"zetaco2", &LayerColumn::zetaco2},
    {"zetanox", &LayerColumn::zetanox},
    {"zetah2ovap", &LayerColumn::zetah2ovap},
    {"zetah2ols", &LayerColumn::zetah2ols},
};

// The name of one of the column's arrays, looked up where the pointer is a
// constant: a pointer that is none of them does not compile.
constexpr std::string_view ColumnArrayName(LayerArray LayerColumn::*array)
{
    for (const NamedLayerArray& named : kColumnArrays) {
        if (named.array == array)
            return named.name;
    }
    throw "not an array of the layer column";
}

// The mass fraction of water vapour a layer can hold at temperature T (K),
// rounded to double; empty outside the five temperature bands (bounds
// excluded), where the limit is not defined.
std::optional<double> CondensationLimit(double T);

// The temperatures (K) where the steps of the water change: the bounds of the
// condensation limit's bands, boiling above which all water is vapour, and
// the cold below which the air holds none. Each is an extended value between
// two doubles, so a layer's temperature always lies on one side of it.
std::span<const numeric::Extended> WaterTemperatureEdges();

struct Profile;

// "Entrée données": overwrites every value of the column from the profile.
// Thickness, temperature and fixed gases as given; the starting vapour, the
// saturation factor times the condensation limit; condensation, nitrogen
// remainder and gas constant; pressure and density by hydrostatic balance
// from the reference layer down to layer 1 and up to layer 20, each layer
// from its neighbour on the reference side. A profile that CheckProfile
// accepts fills without a fault; another may raise a numeric error midway.
void FillColumn(LayerColumn& column, const Profile& profile);
// Where "Entrée données" is: a layer's own water, nitrogen and gas constant,
// from its own inputs alone, or the hydrostatic balance, where a layer's
// pressure and density follow from the layers between it and the reference.
struct FillProgress {
    enum class Step { OwnLayer, Balance };
    Step step = Step::OwnLayer;
    int layer = 0;
};
// The same, with `progress` following the step and layer being computed:
// after a fault of the arithmetic it names where it happened.
void FillColumn(LayerColumn& column, const Profile& profile, FillProgress& progress);
// "Entrée données" of variant 1, 2 or 3: from its built-in profile.
void FillColumn(LayerColumn& column, int variant);

// The column sum from layer 1 to layer 20, each partial sum stored.
double ColumnSum(const LayerArray& values);

// The fraction of a wave taken out across an optical depth: 1 - exp(-depth).
numeric::Extended AttenuatedFraction(double depth);

}  // namespace atmosphere
