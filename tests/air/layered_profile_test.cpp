// The layering rule on an air made here, and moist air's measures of vapour
// against reference figures.
#include "atmosphere/air/layered_profile.h"
#include "atmosphere/air/moist_air.h"
#include "atmosphere/model/column.h"
#include "numeric/computation.h"
#include "numeric/faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace atmosphere;
using numeric::Extended;
using numeric::Store;

// Magnus's saturation vapour pressure within 0.3 % of the reference
// formula's (Murphy and Koop, 2005, over liquid water) from −40 to +50 °C;
// the dew point its exact inverse.
TEST(MoistAir, SaturationAndDewPoint)
{
    const numeric::Computation computing;
    const struct {
        double celsius, pascals;
    } reference[] = {{-40, 18.912}, {-20, 125.504}, {0, 611.213}, {20, 2339.40}, {40, 7384.31}, {50, 12351.98}};
    for (const auto& row : reference) {
        const double T = row.celsius + 273.15;
        const double e = Store(SaturationVapourPressure(T));
        EXPECT_NEAR(e, row.pascals, row.pascals * 0.003) << row.celsius << " °C";
        EXPECT_NEAR(Store(DewPoint(SaturationVapourPressure(T))), T, T * 1e-17 * 64) << row.celsius << " °C";
    }
    EXPECT_EQ(Store(SaturationVapourPressure(273.15L)), 610.94);
}

// 10 g of vapour in a kilogram of moist air: its vapour pressure at
// 1000 hPa is 1000 hPa × (0.01 / ε) / (0.99 + 0.01 / ε), ε = Mw / M0; the
// vapour density of that pressure at 290 K gives it back.
TEST(MoistAir, VapourMassFraction)
{
    const numeric::Computation computing;
    const Extended epsilon = 18.01528L / 28.9644L;
    const Extended moles = Extended(0.01L) / epsilon;
    const Extended e = Extended(100000.0L) * moles / (Extended(0.99L) + moles);
    EXPECT_NEAR(Store(VapourMassFraction(e, 100000.0L)), 0.01, 1e-17);
    const Extended density = e / (8.31432L / 0.01801528L * 290.0L);
    EXPECT_NEAR(Store(VapourPressureOfDensity(density, 290.0L)), Store(e), Store(e) * 1e-17);
    EXPECT_EQ(Store(VapourMassFraction(0.0L, 100000.0L)), 0);
}

// An air made here: 20 °C at 100 m falling by 10 K a kilometre, 90 000 Pa
// less 10 Pa a metre, its vapour 0.008 kg/kg at every height.
AirSample MadeAir(Extended z)
{
    return {Extended(293.15L) - (z - 100.0L) * 0.01L, Extended(90000.0L) - (z - 100.0L) * 10.0L, 0.008L};
}

// Twenty layers of one thickness from the base to the top, each with the
// air's temperature at its middle, layer 1 the reference with the air's
// pressure there, today's gases, and the vapour as a multiple of the
// condensation limit: none below 255.15 K, more than 1 where the limit is
// lower than the air's vapour, each noted.
TEST(LayeredProfile, TwentyLayersOfTheAirAtTheirMiddles)
{
    const numeric::Computation computing;
    std::vector<Extended> asked;
    std::vector<int> layers;
    std::vector<VapourNote> notes;
    const Profile p = LayeredProfile(
        100.0L, 2100.0L,
        [&](Extended z, int layer) {
            asked.push_back(z);
            layers.push_back(layer);
            return MadeAir(z);
        },
        &notes);
    ASSERT_EQ(asked.size(), 20u);
    for (int i = 1; i <= kLayers; ++i) {
        const double middle = 100 + 100 * i - 50;
        EXPECT_EQ(Store(asked[static_cast<std::size_t>(i - 1)]), middle);
        EXPECT_EQ(layers[static_cast<std::size_t>(i - 1)], i);
        EXPECT_EQ(p.li[i], 100);
        EXPECT_DOUBLE_EQ(p.tempi[i], 293.15 - (middle - 100) * 0.01);
        EXPECT_EQ(p.zetao2[i], TodaysAir().zetao2);
        EXPECT_EQ(p.zetaco2[i], TodaysAir().zetaco2);
        const std::optional<double> limit = CondensationLimit(p.tempi[i]);
        ASSERT_TRUE(limit);
        EXPECT_NEAR(p.saturation[i], 0.008 / *limit, 1e-15 / *limit);
    }
    EXPECT_EQ(p.referenceLayer, 1);
    EXPECT_EQ(p.referencePressure, 90000 - 50 * 10);
    // Below 4.75 °C (layer 16, at 4.5 °C, up) the limit falls under 0.008 kg/kg.
    ASSERT_EQ(notes.size(), 5u);
    for (std::size_t k = 0; k < notes.size(); ++k) {
        EXPECT_EQ(notes[k].kind, VapourNote::AboveLimit);
        EXPECT_EQ(notes[k].layer, 16 + static_cast<int>(k));
        EXPECT_EQ(notes[k].vapourFraction, 0.008);
        EXPECT_LT(notes[k].limit, 0.008);
    }
}

// Across 255.15 K: the layers below it hold no water, whatever the air has.
TEST(LayeredProfile, NoWaterBelow255K)
{
    const numeric::Computation computing;
    std::vector<VapourNote> notes;
    const auto cold = [](Extended z, int) {
        return AirSample{Extended(256.15L) - z / 1000.0L, 80000.0L, z < 10000.0L ? Extended(0.0002L) : Extended(0.0L)};
    };
    const Profile p = LayeredProfile(0.0L, 20000.0L, cold, &notes);
    EXPECT_GT(p.saturation[1], 0);  // 255.65 K
    for (int i = 2; i <= kLayers; ++i)
        EXPECT_EQ(p.saturation[i], 0) << i;
    // Layers 2 to 10 lose their vapour; 11 to 20 had none.
    ASSERT_EQ(notes.size(), 10u);
    EXPECT_EQ(notes[0].kind, VapourNote::AboveLimit);
    for (std::size_t k = 1; k < notes.size(); ++k) {
        EXPECT_EQ(notes[k].kind, VapourNote::NotHeld);
        EXPECT_EQ(notes[k].layer, static_cast<int>(k) + 1);
    }
    const std::vector<std::string> texts = VapourNoteTexts({notes[0], notes[1]}, ',');
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "couche 1 : vapeur 0,0002 kg/kg à 255,7 K, au-dessus de la limite de condensation 0,0001 "
                         "kg/kg ; « Entrée données » en fait de l'eau de nuage",
                         "couche 2 : vapeur 0,0002 kg/kg à 254,7 K ; sous 255,15 K, l'air du modèle ne tient pas "
                         "d'eau : saturation 0"}));
}

}  // namespace
