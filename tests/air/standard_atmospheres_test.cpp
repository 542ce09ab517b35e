// The standard atmospheres: each against its standard's own figures (the US
// Standard Atmosphere 1976's table, ITU-R P.835's ground values), and each
// one's profile as the layering rule makes it, which "Entrée données" fills.
#include "atmosphere/air/moist_air.h"
#include "atmosphere/air/standard_atmospheres.h"
#include "atmosphere/model/column.h"
#include "atmosphere/model/profile_check.h"
#include "numeric/computation.h"
#include "numeric/faults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace atmosphere;
using numeric::Extended;
using numeric::Store;

const StandardAtmosphere& Atmosphere(std::string_view key)
{
    const StandardAtmosphere* atmosphere = FindStandardAtmosphere(key);
    EXPECT_NE(atmosphere, nullptr) << key;
    return atmosphere ? *atmosphere : StandardAtmospheres().front();
}

StandardAir AirAt(std::string_view key, double height)
{
    const std::optional<StandardAir> air = StandardAirAt(Atmosphere(key), height);
    EXPECT_TRUE(air) << key << " at " << height << " m";
    return air.value_or(StandardAir{});
}

TEST(StandardAtmospheres, TheTableNamesEachByItsKey)
{
    const numeric::Computation computing;
    const struct {
        std::string_view key, name;
    } expected[] = {
        {"us1976", "atmosphère type US 1976"},
        {"p835-annual", "atmosphère de référence annuelle (UIT-R P.835)"},
        {"p835-low", "atmosphère de référence des basses latitudes (UIT-R P.835)"},
        {"p835-mid-summer", "atmosphère de référence des latitudes moyennes, été (UIT-R P.835)"},
        {"p835-mid-winter", "atmosphère de référence des latitudes moyennes, hiver (UIT-R P.835)"},
        {"p835-high-summer", "atmosphère de référence des hautes latitudes, été (UIT-R P.835)"},
        {"p835-high-winter", "atmosphère de référence des hautes latitudes, hiver (UIT-R P.835)"},
    };
    ASSERT_EQ(StandardAtmospheres().size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(StandardAtmospheres()[k].key, expected[k].key);
        EXPECT_EQ(Atmosphere(expected[k].key).name, expected[k].name);
    }
    EXPECT_EQ(FindStandardAtmosphere("p835-mid"), nullptr);
    EXPECT_EQ(FindStandardAtmosphere("US1976"), nullptr);
}

// Described from sea level to the top of the layered column, nowhere else.
TEST(StandardAtmospheres, DescribeTheLayeredColumnsHeights)
{
    const numeric::Computation computing;
    for (const StandardAtmosphere& atmosphere : StandardAtmospheres()) {
        EXPECT_TRUE(StandardAirAt(atmosphere, 0.0L)) << atmosphere.key;
        EXPECT_TRUE(StandardAirAt(atmosphere, Extended(kColumnHeight))) << atmosphere.key;
        EXPECT_FALSE(StandardAirAt(atmosphere, -0.001L)) << atmosphere.key;
        EXPECT_FALSE(StandardAirAt(atmosphere, Extended(kColumnHeight) + 0.001L)) << atmosphere.key;
        EXPECT_FALSE(StandardAirAt(atmosphere, Extended(NAN))) << atmosphere.key;
    }
}

// The US Standard Atmosphere 1976's own table at geometric heights (its
// temperatures to 0.001 K, its pressures to five digits), and the base of its
// isothermal layer at 11 km geopotential (22 632.06 Pa); the mean annual
// reference atmosphere has its temperatures and pressures.
TEST(StandardAtmospheres, Us1976GivesItsTable)
{
    const numeric::Computation computing;
    const struct {
        double height, temperature, pressure, pressureStep;
    } table[] = {
        {0, 288.15, 101325, 1},        {1000, 281.651, 89876, 1},
        {5000, 255.676, 54048, 1},     {10000, 223.252, 26500, 1},
        {11000, 216.774, 22700, 1},    {15000, 216.650, 12112, 1},
        {20000, 216.650, 5529.3, 0.1}, {11019.0678, 216.650, 22632.06, 0.01},
    };
    for (const auto& row : table) {
        for (const std::string_view key : {"us1976", "p835-annual"}) {
            const StandardAir air = AirAt(key, row.height);
            EXPECT_NEAR(Store(air.temperature), row.temperature, 0.0005) << key << " at " << row.height << " m";
            EXPECT_NEAR(Store(air.pressure), row.pressure, row.pressureStep / 2) << key << " at " << row.height << " m";
        }
        EXPECT_EQ(AirAt("us1976", row.height).vapourDensity, 0.0L) << "dry";
    }
}

// 7.5 g/m3 at sea level, falling by e every 2 km.
TEST(StandardAtmospheres, TheAnnualReferenceHasItsVapour)
{
    const numeric::Computation computing;
    for (const double height : {0.0, 2000.0, 9000.0, 20000.0}) {
        const double expected = 0.0075 * std::exp(-height / 2000);
        EXPECT_NEAR(Store(AirAt("p835-annual", height).vapourDensity), expected, expected * 1e-15) << height;
    }
}

// The recommendation's ground values: a set swapped for another, or a
// constant mistyped, shows here.
TEST(StandardAtmospheres, TheReferenceSetsHaveTheirGroundValues)
{
    const numeric::Computation computing;
    const struct {
        std::string_view key;
        double temperature, pressureHpa, vapourGramsPerM3;
    } ground[] = {
        {"p835-low", 300.4222, 1012.0306, 19.6542},        {"p835-mid-summer", 294.9838, 1012.8186, 14.3542},
        {"p835-mid-winter", 272.7241, 1018.8627, 3.4742},  {"p835-high-summer", 286.8374, 1008.0278, 8.988},
        {"p835-high-winter", 257.4345, 1010.8828, 1.2319},
    };
    for (const auto& set : ground) {
        const StandardAir air = AirAt(set.key, 0);
        EXPECT_DOUBLE_EQ(Store(air.temperature), set.temperature) << set.key;
        EXPECT_DOUBLE_EQ(Store(air.pressure / 100.0L), set.pressureHpa) << set.key;
        EXPECT_DOUBLE_EQ(Store(air.vapourDensity * 1000.0L), set.vapourGramsPerM3) << set.key;
    }
}

// Where a set's temperature changes from one formula to the next, and its
// pressure from the polynomial to the exponential at 10 km, the two meet
// within the recommendation's rounding of its constants (1 K, 0.01 hPa): a
// mistyped coefficient moves the piece that holds it away.
TEST(StandardAtmospheres, TheReferenceSetsPiecesMeet)
{
    const numeric::Computation computing;
    const struct {
        std::string_view key;
        double joints[2];  // km; 0 for none
    } sets[] = {
        {"p835-low", {17, 0}},         {"p835-mid-summer", {13, 17}},  {"p835-mid-winter", {10, 0}},
        {"p835-high-summer", {10, 0}}, {"p835-high-winter", {8.5, 0}},
    };
    const double below = 1e-9;  // km
    for (const auto& set : sets) {
        for (const double joint : set.joints) {
            if (joint == 0)
                continue;
            EXPECT_NEAR(Store(AirAt(set.key, (joint - below) * 1000).temperature),
                        Store(AirAt(set.key, joint * 1000).temperature), 1.0)
                << set.key << " at " << joint << " km";
        }
        EXPECT_NEAR(Store(AirAt(set.key, 10000 - below * 1000).pressure),
                    Store(AirAt(set.key, 10000 + below * 1000).pressure), 1.0)
            << set.key;
        // The temperature falls from the ground to the first joint.
        EXPECT_LT(Store(AirAt(set.key, set.joints[0] * 1000).temperature), Store(AirAt(set.key, 0).temperature))
            << set.key;
    }
}

// What a test computes a layer's middle as: 500 m, 1500 m, ...
double Middle(int layer) { return 1000.0 * layer - 500; }

// Each atmosphere's profile: its temperature and, at layer 1, its pressure at
// every layer's middle, its vapour as the rule says (the vapour's density
// over the moist air's, dry air and vapour each an ideal gas, as a multiple of
// the condensation limit, or 0 where the model's air holds none), today's
// gases; accepted, and filled without a fault.
TEST(StandardAtmospheres, TheirProfilesFollowTheRule)
{
    const numeric::Computation computing;
    const Extended dryAir = kUniversalGasConstant / kDryAirMolarMass;
    const Extended vapour = kUniversalGasConstant / kWaterMolarMass;
    for (const StandardAtmosphere& atmosphere : StandardAtmospheres()) {
        std::vector<VapourNote> notes;
        const Profile p = StandardProfile(atmosphere, &notes);
        std::size_t note = 0;
        for (int i = 1; i <= kLayers; ++i) {
            const std::string where = std::string(atmosphere.key) + ", layer " + std::to_string(i);
            const StandardAir air = *StandardAirAt(atmosphere, Middle(i));
            EXPECT_EQ(p.li[i], 1000) << where;
            EXPECT_EQ(p.tempi[i], Store(air.temperature)) << where;
            EXPECT_EQ(p.zetao2[i], 0.2314) << where;
            EXPECT_NEAR(p.zetaco2[i] * 28.9644 / 44.0095, 420e-6, 1e-15) << where;
            EXPECT_EQ(p.zetaco[i], 1.2e-7) << where;
            EXPECT_EQ(p.zetanox[i], 3e-8) << where;

            const Extended e = air.vapourDensity * vapour * air.temperature;
            const Extended dry = (air.pressure - e) / (dryAir * air.temperature);
            const double fraction = Store(air.vapourDensity / (dry + air.vapourDensity));
            const std::optional<double> limit = CondensationLimit(p.tempi[i]);
            if (!limit) {
                EXPECT_LT(p.tempi[i], 255.15) << where;
                EXPECT_EQ(p.saturation[i], 0) << where;
            } else {
                EXPECT_NEAR(p.saturation[i], fraction / *limit, fraction / *limit * 1e-13) << where;
            }
            const bool noted = fraction > 0 && (!limit || fraction > *limit);
            ASSERT_EQ(note < notes.size() && notes[note].layer == i, noted) << where;
            if (noted) {
                EXPECT_EQ(notes[note].kind, limit ? VapourNote::AboveLimit : VapourNote::NotHeld) << where;
                EXPECT_NEAR(notes[note].vapourFraction, fraction, fraction * 1e-13) << where;
                ++note;
            }
        }
        EXPECT_EQ(note, notes.size()) << atmosphere.key;
        EXPECT_EQ(p.referenceLayer, 1) << atmosphere.key;
        EXPECT_EQ(p.referencePressure, Store(StandardAirAt(atmosphere, Middle(1))->pressure)) << atmosphere.key;
        EXPECT_EQ(CheckProfile(p), std::nullopt) << atmosphere.key;
        LayerColumn column;
        EXPECT_NO_THROW(FillColumn(column, p)) << atmosphere.key;
        EXPECT_EQ(column.pi[1], p.referencePressure) << atmosphere.key;
    }
}

// The dry standard has no vapour to note; the coldest winter loses most of
// its own (above 255.15 K only in its two lowest layers, which condense).
TEST(StandardAtmospheres, TheirNotesSayWhatTheModelDoesNotHold)
{
    const numeric::Computation computing;
    std::vector<VapourNote> notes;
    StandardProfile(Atmosphere("us1976"), &notes);
    EXPECT_TRUE(notes.empty());
    StandardProfile(Atmosphere("p835-high-winter"), &notes);
    ASSERT_EQ(notes.size(), 10u);
    EXPECT_EQ(notes[0].kind, VapourNote::AboveLimit);
    EXPECT_EQ(notes[1].kind, VapourNote::AboveLimit);
    for (std::size_t k = 2; k < notes.size(); ++k) {
        EXPECT_EQ(notes[k].kind, VapourNote::NotHeld);
        EXPECT_EQ(notes[k].layer, static_cast<int>(k) + 1);
    }
}

}  // namespace
