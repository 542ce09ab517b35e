// The layer column after "Entrée données", per build variant.
#include "atmosphere/model/column.h"
#include "numeric/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using atmosphere::CondensationLimit;
using atmosphere::FillColumn;
using atmosphere::kLayers;
using atmosphere::LayerColumn;

namespace {

// Starts from a new column, so the result depends on the variant alone.
LayerColumn Filled(int variant)
{
    LayerColumn c;
    FillColumn(c, variant);
    return c;
}

// Comparing bytes is stricter than ==, which takes 0.0 and -0.0 for equal. It is meaningful only
// while the struct holds no padding, which the size assertion in the next test establishes.
bool SameBits(const LayerColumn& a, const LayerColumn& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class EveryVariant : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Column, EveryVariant, testing::Values(1, 2, 3));

TEST(Column, AllZeroBeforeEntreeDonnees)
{
    const LayerColumn c;
    // Twelve arrays of 20 doubles make 1920 bytes: no padding, and no spare slot for an index 0
    // although layers count from 1.
    static_assert(sizeof(LayerColumn) == 12 * kLayers * sizeof(double));
    const auto* bytes = reinterpret_cast<const unsigned char*>(&c);
    for (std::size_t k = 0; k < sizeof c; ++k)
        ASSERT_EQ(bytes[k], 0) << "byte " << k;
}

TEST_P(EveryVariant, RepeatedPressesGiveTheSameBits)
{
    LayerColumn once = Filled(GetParam());
    LayerColumn again = once;
    // A fill that added to old values, or read one before writing it, would change the bits on the
    // second or third press.
    FillColumn(again, GetParam());
    FillColumn(again, GetParam());
    EXPECT_TRUE(SameBits(once, again));
    // Nothing of an earlier column, even of another variant, survives a press.
    LayerColumn other = Filled(GetParam() == 3 ? 1 : 3);
    // Variants 1 and 2 are filled over variant 3, and variant 3 over variant 1, so cloud water
    // left in layers 3 to 7 would show up.
    FillColumn(other, GetParam());
    EXPECT_TRUE(SameBits(once, other));
}

TEST_P(EveryVariant, ThicknessAndTemperatureProfile)
{
    const LayerColumn c = Filled(GetParam());
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(c.li[i], 1111.111111111111) << i;
    for (int i = 11; i <= kLayers; ++i)
        EXPECT_EQ(c.li[i], 1000.0) << i;
    EXPECT_EQ(numeric::FloatToStr(c.tempi[1], '.'), "289.155710012912");
    for (int i = 10; i <= kLayers; ++i)
        EXPECT_EQ(c.tempi[i], 243.15) << i;
    // Layers 2 to 9 each drop by 0.11 of the whole fall from layer 1 to layer 10, and layer 10 by
    // the remaining 0.12: 8 * 0.11 + 0.12 = 1. The fall is 289.156 - 243.15 = 46.006, hence steps
    // of about 5.06 and a last one of about 5.52.
    for (int i = 2; i <= 9; ++i) {
        const double step = c.tempi[i - 1] - c.tempi[i];
        EXPECT_NEAR(step, 0.11 * (c.tempi[1] - c.tempi[10]), 1e-9) << i;
        EXPECT_NEAR(step, 5.06, 0.01) << i;
    }
    EXPECT_NEAR(c.tempi[9] - c.tempi[10], 0.12 * (c.tempi[1] - c.tempi[10]), 1e-9);
}

// The bounds are the joins of the condensation limit at 30, 0, -10 and -18 degrees Celsius. They
// fix which band each layer uses: layer 4, at about 273.97, stays just above freezing, and layer
// 8, at about 253.73, is the first one too cold for water.
TEST_P(EveryVariant, TemperatureBandsOfTheProfile)
{
    const LayerColumn c = Filled(GetParam());
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(c.tempi[i] > 273.15 && c.tempi[i] < 303.15) << i;
    EXPECT_LT(c.tempi[4], 274.15);
    for (int i = 5; i <= 6; ++i)
        EXPECT_TRUE(c.tempi[i] > 263.15 && c.tempi[i] < 273.15) << i;
    EXPECT_TRUE(c.tempi[7] > 255.15 && c.tempi[7] < 263.15);
    for (int i = 8; i <= kLayers; ++i) {
        EXPECT_LT(c.tempi[i], 255.15) << i;
        EXPECT_EQ(c.zetah2ovap[i], 0.0) << i;
        EXPECT_EQ(c.zetah2ols[i], 0.0) << i;
    }
}

TEST_P(EveryVariant, CompositionSumsToOne)
{
    const LayerColumn c = Filled(GetParam());
    const double co2[] = {0.005, 0.004, 0.003, 0.002, 0.001};
    for (int i = 1; i <= kLayers; ++i) {
        EXPECT_EQ(c.zetao2[i], 0.21);
        EXPECT_EQ(c.zetaco[i], 0.00025);
        EXPECT_EQ(c.zetanox[i], 2e-07);
        // Layers count from 1 and the C array from 0, hence i - 1; above layer 5 there is no
        // carbon dioxide.
        EXPECT_EQ(c.zetaco2[i], i <= 5 ? co2[i - 1] : 0.0) << i;
        // Summed in long double so that, where that type is wider than double, the additions do
        // not use up the 1e-15 tolerance.
        const long double sum = static_cast<long double>(c.zetao2[i]) + c.zetan2[i] + c.zetaco[i] + c.zetaco2[i] +
                                c.zetanox[i] + c.zetah2ovap[i] + c.zetah2ols[i];
        EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-15) << i;
        EXPECT_GE(c.zetah2ols[i], 0.0) << i;
        // The vapour never exceeds the limit where a limit is defined.
        if (const auto limit = CondensationLimit(c.tempi[i])) {
            EXPECT_LE(c.zetah2ovap[i], *limit) << i;
        }
    }
}

TEST_P(EveryVariant, HydrostaticBalance)
{
    const LayerColumn c = Filled(GetParam());
    // Pressure is anchored at layer 10, the same for every variant, and worked out both ways from
    // there. Each step uses the layer already known: layer i + 1 going down, for i up to 9, and
    // layer i going up. Layer 10 has a density of about 0.432, so one step is 9.81 * 0.432 *
    // 1111.1, about 4712, giving roughly 35116 in layer 9 and 25691 in layer 11.
    EXPECT_EQ(c.pi[10], 30403.275771278186);
    for (int i = 1; i < kLayers; ++i)
        EXPECT_GT(c.pi[i], c.pi[i + 1]) << i;
    for (int i = 1; i <= kLayers; ++i)
        EXPECT_GT(c.rhoi[i], 0.0) << i;
    EXPECT_GT(c.pi[1], 101000.0);
    EXPECT_LT(c.pi[1], 101500.0);
    EXPECT_NEAR(c.rhoi[1], 1.2, 0.05);
    EXPECT_NEAR(c.pi[20], 6600.0, 100.0);
    // Each layer's pressure carries the weight of the layer above it.
    for (int i = 1; i < kLayers; ++i)
        EXPECT_NEAR(c.pi[i] - c.pi[i + 1], 9.81 * c.rhoi[i > 9 ? i : i + 1] * c.li[i > 9 ? i : i + 1], 1e-9 * c.pi[i])
            << i;
}

TEST(Column, Variant1HasNoCloudAndAnIdealGas)
{
    const LayerColumn c = Filled(1);
    for (int i = 1; i <= kLayers; ++i) {
        EXPECT_EQ(c.zetah2ols[i], 0.0) << i;
        // The exact comparison needs the product and the quotient in extended precision with a
        // single rounding at the end; rounding the product to double first could change the last
        // bit.
        EXPECT_EQ(c.rhoi[i], static_cast<double>(c.pi[i] / (numeric::Extended(c.Rchimi[i]) * c.tempi[i]))) << i;
    }
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(c.zetah2ovap[i], *CondensationLimit(c.tempi[i])) << i;
    // Layer 1 is at about 16.0 degrees Celsius, so its limit is 0.0037 + 16.0 * 0.02718 / 30,
    // about 0.0182.
    EXPECT_NEAR(c.zetah2ovap[1], 0.018, 0.001);
    for (int i = 2; i <= 7; ++i)
        EXPECT_LT(c.zetah2ovap[i], c.zetah2ovap[i - 1]) << i;
}

TEST(Column, SupersaturatedLayersHoldCloudWater)
{
    const LayerColumn v1 = Filled(1);
    const LayerColumn v2 = Filled(2);
    const LayerColumn v3 = Filled(3);
    for (int i = 1; i <= kLayers; ++i) {
        const bool cloudIn2 = i == 3;
        const bool cloudIn3 = i >= 3 && i <= 7;  // layer 8 is too cold to hold water
        for (const auto& [column, cloud] : {std::pair{&v2, cloudIn2}, std::pair{&v3, cloudIn3}}) {
            if (cloud) {
                const double limit = *CondensationLimit(column->tempi[i]);
                EXPECT_EQ(column->zetah2ovap[i], limit) << i;
                // A cloudy layer starts with 1.052 times the limit; the limit stays as vapour and
                // the excess becomes cloud. Layer 3, at about 5.88 degrees Celsius, has a limit
                // near 0.00903 and so about 0.00047 of cloud water.
                EXPECT_NEAR(column->zetah2ols[i], 0.052 * limit, 1e-15) << i;
                // The gas constant still counts the vapour before condensation.
                const long double vapour = 1.052L * limit;
                const long double n2 = 1.0L - 0.21L - 0.00025L - column->zetaco2[i] - 2e-07L - vapour;
                const long double R =
                    260 * 0.21L + 297 * n2 + 297 * 0.00025L + 189 * column->zetaco2[i] + 189 * 2e-07L + 462 * vapour;
                EXPECT_NEAR(column->Rchimi[i], static_cast<double>(R), 1e-12) << i;
                // The extra vapour takes the place of nitrogen, and 462 against 297 raises the gas
                // constant by 165 * 0.052 * limit, about 0.077 in layer 3.
                EXPECT_GT(column->Rchimi[i], v1.Rchimi[i]) << i;
            } else {
                EXPECT_EQ(column->zetah2ols[i], 0.0) << i;
            }
        }
    }
    // Heavier low layers press a little harder on the ground.
    EXPECT_GT(v2.pi[1], v1.pi[1]);
    EXPECT_GT(v3.pi[1], v2.pi[1]);
    // Above the clouds the three columns agree.
    for (int i = 7; i <= kLayers; ++i) {
        // Pressures agree from layer 7 although variant 3 has cloud there, because the pressure of
        // layer 7 rests on the density of layer 8, which is clear. Densities and gas constants
        // agree only from layer 8.
        EXPECT_EQ(v1.pi[i], v3.pi[i]) << i;
        EXPECT_EQ(v2.pi[i], v3.pi[i]) << i;
    }
    for (int i = 8; i <= kLayers; ++i) {
        EXPECT_EQ(v1.rhoi[i], v3.rhoi[i]) << i;
        EXPECT_EQ(v1.Rchimi[i], v3.Rchimi[i]) << i;
        EXPECT_EQ(v1.zetan2[i], v3.zetan2[i]) << i;
        // With neither water nor carbon dioxide left, nitrogen is the same in all these layers: 1
        // - 0.21 - 0.00025 - 2e-07 = 0.7897498.
        EXPECT_EQ(v1.zetan2[i], v1.zetan2[kLayers]) << i;
    }
}

TEST(Column, CondensationMovesWaterWithoutChangingNitrogen)
{
    const LayerColumn c = Filled(3);
    for (int i = 3; i <= 7; ++i) {
        const numeric::Extended vapourBefore = numeric::Extended(1.052L) * *CondensationLimit(c.tempi[i]);
        // The vapour is rounded to double before the subtraction, while the rest stays extended
        // until the final cast. The comparison is exact, so moving either rounding could break it.
        const double before = static_cast<double>(numeric::Extended(1.0L) - c.zetao2[i] - c.zetaco[i] - c.zetaco2[i] -
                                                  c.zetanox[i] - static_cast<double>(vapourBefore));
        EXPECT_EQ(c.zetan2[i], before) << i;
    }
}

TEST(Column, CondensationLimitBands)
{
    // The five bands join without steps.
    const struct {
        double celsius;
        double limit;
    } joins[] = {{-18, 0.0}, {-10, 0.0016}, {0, 0.0037}, {30, 0.03088}, {65, 0.3}, {100, 1.0}};
    for (const auto& j : joins) {
        const double T = 273.15 + j.celsius;
        // The two outermost temperatures are tested on their inner side only. Outside the bands
        // the limit can be empty, as at 200 and 400 below, and an empty optional must not be
        // dereferenced.
        if (j.celsius > -18) {
            EXPECT_NEAR(*CondensationLimit(T - 1e-7), j.limit, 1e-7) << T;
        }
        if (j.celsius < 100) {
            EXPECT_NEAR(*CondensationLimit(T + 1e-7), j.limit, 1e-7) << T;
        }
    }
    EXPECT_FALSE(CondensationLimit(200.0).has_value());
    EXPECT_FALSE(CondensationLimit(400.0).has_value());
    // Halfway between 0 and 30 degrees the limit is halfway between 0.0037 and 0.03088, that is
    // 0.01729, so this band is a straight line there and not merely right at its ends.
    EXPECT_NEAR(*CondensationLimit(273.15 + 15), 0.0037 + 15 * 0.02718 / 30, 1e-15);
}

TEST(ColumnDeathTest, LayerIndexOutsideTheColumn)
{
    LayerColumn c;
    // Index 0 and index 21 lie just outside layers 1 to 20. Each statement runs in a child
    // process, which must die with this message, so the test program itself carries on.
    EXPECT_DEATH(c.li[0] = 1, "layer index");
    EXPECT_DEATH(c.pi[21] = 1, "layer index");
}

}  // namespace
