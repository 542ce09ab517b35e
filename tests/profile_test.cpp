// Profiles in the model: a hand-made profile fills the column exactly as the
// same steps evaluated by MPFR at 64 bits, a double temperature always lies on
// one side of every temperature edge, the checks of a profile name the fault
// and its layer, and the view's colours stay within 0 to 255.
#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_check.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/model/view.h"
#include "hand_made_profile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#ifndef MPFR_USE_INTMAX_T
#define MPFR_USE_INTMAX_T 1
#endif
#include <mpfr.h>

using namespace atmosphere;
using skycalc_test::HandMadeProfile;

namespace {

// ---- The column of a hand-made profile, worked out by MPFR ---------------------

// A value of 64 significant bits; every operation rounds to nearest, halves to
// even, as the extended format does (the values here stay in its normal range).
class X {
public:
    X() { mpfr_init2(v_, 64); }
    X(double d) : X() { mpfr_set_d(v_, d, MPFR_RNDN); }
    // A decimal constant of the model, rounded to 64 bits.
    static X Decimal(const char* text)
    {
        X x;
        mpfr_set_str(x.v_, text, 10, MPFR_RNDN);
        return x;
    }
    X(const X& o) : X() { mpfr_set(v_, o.v_, MPFR_RNDN); }
    X& operator=(const X& o)
    {
        mpfr_set(v_, o.v_, MPFR_RNDN);
        return *this;
    }
    ~X() { mpfr_clear(v_); }

    friend X operator+(const X& a, const X& b) { return Op(mpfr_add, a, b); }
    friend X operator-(const X& a, const X& b) { return Op(mpfr_sub, a, b); }
    friend X operator*(const X& a, const X& b) { return Op(mpfr_mul, a, b); }
    friend X operator/(const X& a, const X& b) { return Op(mpfr_div, a, b); }
    friend bool operator<(const X& a, const X& b) { return mpfr_less_p(a.v_, b.v_); }
    friend bool operator>(const X& a, const X& b) { return mpfr_greater_p(a.v_, b.v_); }
    // Rounded to the double it is stored as.
    double Stored() const { return mpfr_get_d(v_, MPFR_RNDN); }

private:
    using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
    static X Op(Operation op, const X& a, const X& b)
    {
        X r;
        op(r.v_, a.v_, b.v_, MPFR_RNDN);
        return r;
    }
    mpfr_t v_;
};

struct Band {
    const char *low, *high, *lowC, *rise, *width, *base;
};
// The condensation limit: ((t - low) * rise) / width + base, t in degrees
// Celsius, within bands whose bounds are excluded.
const Band kBandsText[] = {
    {"338.15", "373.15", "65", "0.7", "35", "0.3"},       {"303.15", "338.15", "30", "0.26912", "35", "0.03088"},
    {"273.15", "303.15", "0", "0.02718", "30", "0.0037"}, {"263.15", "273.15", "-10", "0.0021", "10", "0.0016"},
    {"255.15", "263.15", "-18", "0.0016", "8", "0"},
};

bool Limit(double T, double& limit)
{
    for (const Band& b : kBandsText) {
        if (X(T) > X::Decimal(b.low) && X(T) < X::Decimal(b.high)) {
            limit = ((((X(T) - X::Decimal("273.15")) - X::Decimal(b.lowC)) * X::Decimal(b.rise)) / X::Decimal(b.width) +
                     X::Decimal(b.base))
                        .Stored();
            return true;
        }
    }
    return false;
}

// "Entrée données" from the profile, step by step, in MPFR.
LayerColumn ReferenceColumn(const Profile& p)
{
    LayerColumn c;
    const X boiling = X::Decimal("373.15");
    const X freezing = X::Decimal("255.15");
    for (int i = 1; i <= kLayers; ++i) {
        c.li[i] = p.li[i];
        c.tempi[i] = p.tempi[i];
        c.zetao2[i] = p.zetao2[i];
        c.zetaco[i] = p.zetaco[i];
        c.zetaco2[i] = p.zetaco2[i];
        c.zetanox[i] = p.zetanox[i];
        double limit = 0;
        if (X(p.tempi[i]) > boiling)
            c.zetah2ovap[i] = p.saturation[i];
        else if (Limit(p.tempi[i], limit))
            c.zetah2ovap[i] = (X(p.saturation[i]) * X(limit)).Stored();
        else
            c.zetah2ovap[i] = 0;
    }
    const auto nitrogen = [&c] {
        for (int i = 1; i <= kLayers; ++i)
            c.zetan2[i] = (X(1) - X(c.zetao2[i]) - X(c.zetaco[i]) - X(c.zetaco2[i]) - X(c.zetanox[i]) -
                           X(c.zetah2ovap[i]) - X(c.zetah2ols[i]))
                              .Stored();
    };
    nitrogen();
    for (int i = 1; i <= kLayers; ++i)
        c.Rchimi[i] = ((X(260) * X(c.zetao2[i]) + X(297) * X(c.zetan2[i]) + X(297) * X(c.zetaco[i]) +
                        X(189) * X(c.zetaco2[i]) + X(189) * X(c.zetanox[i]) + X(462) * X(c.zetah2ovap[i])) /
                       (X(1) - X(c.zetah2ols[i])))
                          .Stored();
    for (int i = 1; i <= kLayers; ++i) {
        double limit = 0;
        if (!(X(c.tempi[i]) > boiling) && Limit(c.tempi[i], limit) && c.zetah2ovap[i] > limit) {
            c.zetah2ols[i] = ((X(c.zetah2ovap[i]) - X(limit)) + X(c.zetah2ols[i])).Stored();
            c.zetah2ovap[i] = limit;
        } else if (X(c.tempi[i]) < freezing) {
            c.zetah2ovap[i] = 0;
        }
    }
    nitrogen();
    const auto density = [&c](int i) {
        const double rho = (X(c.pi[i]) / (X(c.Rchimi[i]) * X(c.tempi[i]))).Stored();
        const X ols(c.zetah2ols[i]);
        c.rhoi[i] = ((X(1) - ols * X(rho) / X(1000)) * X(rho) + (X(1000) * ols) * X(rho) / X(1000)).Stored();
    };
    const int r = p.referenceLayer;
    c.pi[r] = p.referencePressure;
    density(r);
    for (int i = r - 1; i >= 1; --i) {
        c.pi[i] = (X::Decimal("9.81") * X(c.rhoi[i + 1]) * X(c.li[i + 1]) + X(c.pi[i + 1])).Stored();
        density(i);
    }
    for (int i = r + 1; i <= kLayers; ++i) {
        c.pi[i] = (X(c.pi[i - 1]) - X::Decimal("9.81") * X(c.rhoi[i - 1]) * X(c.li[i - 1])).Stored();
        density(i);
    }
    return c;
}

TEST(Profile, AHandMadeProfileFillsTheColumnAsMpfrWorksItOut)
{
    const Profile profile = HandMadeProfile();
    ASSERT_EQ(CheckProfile(profile), std::nullopt);
    LayerColumn column;
    FillColumn(column, profile);
    const LayerColumn expected = ReferenceColumn(profile);

    for (const auto& [name, array] : kColumnArrays) {
        for (int i = 1; i <= kLayers; ++i)
            EXPECT_EQ(std::bit_cast<std::uint64_t>((column.*array)[i]),
                      std::bit_cast<std::uint64_t>((expected.*array)[i]))
                << name << "[" << i << "] " << (column.*array)[i] << " != " << (expected.*array)[i];
    }
    // What the layers show: vapour kept above boiling, none where dry or cold,
    // cloud water in the supersaturated layers only, the pressure given in layer 6.
    EXPECT_EQ(column.zetah2ovap[1], 0.25);
    EXPECT_EQ(column.zetah2ovap[2], 0.0);
    for (int i = 1; i <= kLayers; ++i)
        EXPECT_EQ(column.zetah2ols[i] > 0, i == 3 || i == 4 || i == 7 || i == 9) << i;
    for (int i = 11; i <= kLayers; ++i)
        EXPECT_EQ(column.zetah2ovap[i], 0.0) << i;
    EXPECT_EQ(column.pi[6], 78000.5);
    for (int i = 1; i < kLayers; ++i)
        EXPECT_GT(column.pi[i], column.pi[i + 1]) << i;
}

// A layer's temperature is read as a double; the edges are extended values
// that no double equals, so the tests of each step decide every temperature.
TEST(Profile, NoDoubleTemperatureLiesOnAnEdgeOfTheWaterSteps)
{
    const auto edges = WaterTemperatureEdges();
    ASSERT_FALSE(edges.empty());
    numeric::Extended boiling = edges[0];
    numeric::Extended freezing = edges[0];
    for (const numeric::Extended edge : edges) {
        boiling = edge > boiling ? edge : boiling;
        freezing = edge < freezing ? edge : freezing;
    }
    for (const numeric::Extended edge : edges) {
        const double nearest = static_cast<double>(edge);
        EXPECT_NE(numeric::Extended(nearest), edge) << nearest;
        // On either side of the edge and on the double nearest it, exactly one
        // of the tests holds: above boiling, within a band, below freezing.
        for (const double T : {std::nextafter(nearest, 0.0), nearest, std::nextafter(nearest, 1000.0)}) {
            const int holding =
                (numeric::Extended(T) > boiling) + CondensationLimit(T).has_value() + (numeric::Extended(T) < freezing);
            EXPECT_EQ(holding, 1) << T;
        }
    }
}

// ---- Checking a profile ----------------------------------------------------------

struct FaultCase {
    const char* what;
    std::function<void(Profile&)> change;
    ProfileFault::Kind kind;
    int layer;
    const char* field;
};

TEST(Profile, TheCheckNamesTheFirstFaultAndItsLayer)
{
    using Kind = ProfileFault::Kind;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const FaultCase cases[] = {
        {"zero thickness", [](Profile& p) { p.li[4] = 0; }, Kind::OutOfRange, 4, "li"},
        {"negative temperature", [](Profile& p) { p.tempi[20] = -1; }, Kind::OutOfRange, 20, "tempi"},
        {"infinite temperature", [](Profile& p) { p.tempi[2] = inf; }, Kind::OutOfRange, 2, "tempi"},
        {"fraction above 1", [](Profile& p) { p.zetaco2[7] = 1.5; }, Kind::OutOfRange, 7, "zetaco2"},
        {"negative fraction", [](Profile& p) { p.zetanox[1] = -1e-9; }, Kind::OutOfRange, 1, "zetanox"},
        {"NaN fraction", [](Profile& p) { p.zetao2[9] = nan; }, Kind::OutOfRange, 9, "zetao2"},
        {"negative saturation", [](Profile& p) { p.saturation[3] = -0.1; }, Kind::OutOfRange, 3, "saturation"},
        {"the first layer first",
         [](Profile& p) {
             p.li[8] = 0;
             p.zetaco[5] = 2;
         },
         Kind::OutOfRange, 5, "zetaco"},
        {"zero pressure", [](Profile& p) { p.referencePressure = 0; }, Kind::OutOfRange, 6, "pression"},
        {"no reference layer", [](Profile& p) { p.referenceLayer = 21; }, Kind::NoReferenceLayer, 21, ""},
        {"more than 1 of gases",
         [](Profile& p) {
             p.zetao2[12] = 0.9;
             p.zetaco2[12] = 0.2;
         },
         Kind::NegativeNitrogen, 12, ""},
        // Vapour above boiling is the saturation factor itself.
        {"too much vapour", [](Profile& p) { p.saturation[1] = 0.9; }, Kind::NegativeNitrogen, 1, ""},
        {"huge vapour", [](Profile& p) { p.saturation[1] = 1e308; }, Kind::NegativeNitrogen, 1, ""},
        // Ten kilometres of air above the reference weigh more than its pressure.
        {"layers too thick", [](Profile& p) { p.li[15] = 1e6; }, Kind::PressureNotPositive, 16, ""},
        // So dense that the cloud water's volume takes more than the layer.
        {"cloud denser than water",
         [](Profile& p) {
             p.tempi[6] = 372;
             p.zetao2[6] = p.zetaco[6] = p.zetaco2[6] = p.zetanox[6] = 0;
             p.saturation[6] = 1.02;
             p.referencePressure = 1e10;
         },
         Kind::DensityNotPositive, 6, ""},
        // The ideal-gas density of a layer barely above 0 K overflows.
        {"density overflows", [](Profile& p) { p.tempi[6] = 1e-306; }, Kind::ArithmeticFault, 6, ""},
    };
    for (const FaultCase& c : cases) {
        Profile profile = HandMadeProfile();
        c.change(profile);
        const std::optional<ProfileFault> fault = CheckProfile(profile);
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_EQ(fault->kind, c.kind) << c.what;
        EXPECT_EQ(fault->layer, c.layer) << c.what;
        EXPECT_EQ(fault->field, c.field) << c.what;
        if (c.kind == Kind::ArithmeticFault) {
            EXPECT_EQ(fault->message, "Débordement en virgule flottante") << c.what;
        }
        if (c.kind == Kind::PressureNotPositive) {
            EXPECT_LE(fault->value, 0.0) << c.what;
        }
    }
    for (int variant = 1; variant <= 3; ++variant)
        EXPECT_EQ(CheckProfile(BuiltInProfile(variant)), std::nullopt) << variant;
}

// A fault of the filled column comes with the inputs of the step that failed,
// found afterwards, and those of them outside their plausible range.
TEST(Profile, AFaultOfTheColumnNamesTheInputsOfItsStep)
{
    using Kind = ProfileFault::Kind;
    using Culprit = std::pair<std::string_view, int>;
    struct Case {
        const char* what;
        int variant;
        std::function<void(Profile&)> change;
        Kind kind;
        int layer;
        std::vector<Culprit> culprits;
        StepInputs read;  // thickness from, to; others from, to; reference pressure
    };
    const Case cases[] = {
        // Layer 3's density overflows, from the pressure layer 4's gives it.
        {"a temperature near 0 K",
         3,
         [](Profile& p) { p.tempi[4] = 1e-300; },
         Kind::ArithmeticFault,
         3,
         {{"tempi", 4}},
         {4, 10, 3, 10, true}},
        {"a huge reference pressure",
         3,
         [](Profile& p) { p.referencePressure = 1e308; },
         Kind::ArithmeticFault,
         7,
         {{"pression", 10}},
         {8, 10, 7, 10, true}},
        // Upwards a layer's pressure reads the layers below it, not its own.
        {"a layer too thick",
         1,
         [](Profile& p) {
             p.li[15] = 1e6;
             p.tempi[16] = 10;
         },
         Kind::PressureNotPositive,
         16,
         {{"li", 15}},
         {10, 15, 10, 15, true}},
        {"too much water",
         1,
         [](Profile& p) {
             p.saturation[2] = 100;
             p.zetaco[2] = 0.01;
             p.li[2] = 1e6;
         },
         Kind::NegativeNitrogen,
         2,
         {{"zetaco", 2}, {"saturation", 2}},
         {1, 0, 2, 2, false}},
        // Every input plausible: 10 Pa at the ground cannot carry 20 km of air.
        {"plausible inputs",
         1,
         [](Profile& p) {
             p.referenceLayer = 1;
             p.referencePressure = 10;
             p.li[1] = 20000;
         },
         Kind::PressureNotPositive,
         2,
         {},
         {1, 1, 1, 1, true}},
    };
    for (const Case& c : cases) {
        Profile profile = BuiltInProfile(c.variant);
        c.change(profile);
        const std::optional<ProfileFault> fault = CheckProfile(profile);
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_EQ(fault->kind, c.kind) << c.what;
        EXPECT_EQ(fault->layer, c.layer) << c.what;
        std::vector<Culprit> culprits;
        for (const Implausible& culprit : fault->culprits)
            culprits.emplace_back(culprit.field, culprit.layer);
        EXPECT_EQ(culprits, c.culprits) << c.what;
        const StepInputs& read = fault->read;
        EXPECT_EQ(
            std::tie(read.thicknessFrom, read.thicknessTo, read.othersFrom, read.othersTo, read.referencePressure),
            std::tie(c.read.thicknessFrom, c.read.thicknessTo, c.read.othersFrom, c.read.othersTo,
                     c.read.referencePressure))
            << c.what;
    }
}

// Values outside their plausible range are found in a profile that fills, and
// none in the built-in ones.
TEST(Profile, ImplausibleValuesAreFoundOncePerFieldAndLayer)
{
    for (int variant = 1; variant <= 3; ++variant)
        EXPECT_TRUE(ImplausibleValues(BuiltInProfile(variant)).empty()) << variant;
    Profile profile = HandMadeProfile();  // layer 1 is above boiling, at 380.5 K
    profile.saturation[7] = 105.2;
    profile.li[20] = 1e300;
    profile.referencePressure = 780.005;  // hPa: the ground near 900 Pa
    std::vector<std::tuple<std::string_view, int, double, bool>> found;
    for (const Implausible& v : ImplausibleValues(profile))
        found.emplace_back(v.field, v.layer, v.value, v.OfGround());
    const std::vector<std::tuple<std::string_view, int, double, bool>> expected = {{"tempi", 1, 380.5, false},
                                                                                   {"saturation", 7, 105.2, false},
                                                                                   {"li", 20, 1e300, false},
                                                                                   {"pression", 6, 780.005, true}};
    EXPECT_EQ(found, expected);
}

// ---- Where a profile comes from -----------------------------------------------------

TEST(Profile, ItsSourceIsNamedByVariantOrFileName)
{
    EXPECT_EQ(SourceName(ProfileSource::BuiltIn(3)), "variante 3");
    EXPECT_EQ(SourceName(ProfileSource::File("/home/léa/profils/brouillard.csv")), "profil brouillard.csv");
    EXPECT_EQ(ProfileSource::File("brouillard.csv").file, "brouillard.csv");
    EXPECT_FALSE(ProfileSource::File("a.csv").IsBuiltIn());
}

// ---- The view's colours -----------------------------------------------------------------

TEST(Profile, AColumnShadedPastRedGivesComponentsOf0)
{
    Profile profile = BuiltInProfile(1);
    // k1 = 100: band 1 is (255, 155, 155); band 2 of k2 = 300: (255, 105, 55);
    // band 3 subtracts k1 again: blue 55 - 100 is 0 (its low 8 bits would read 211).
    profile.zetaco[1] = 0.002;
    profile.zetaco2[1] = 0.006;
    // Far past: every shaded component is 0.
    profile.zetaco[2] = 0.05;
    profile.zetaco2[2] = 0.05;
    ASSERT_EQ(CheckProfile(profile), std::nullopt);
    LayerColumn c;
    FillColumn(c, profile);
    EXPECT_EQ(BandColour(c, 1, 1), (Colour{255, 155, 155}));
    EXPECT_EQ(BandColour(c, 1, 2), (Colour{255, 105, 55}));
    EXPECT_EQ(BandColour(c, 1, 3), (Colour{255, 5, 0}));
    for (int band = 1; band <= 3; ++band)
        EXPECT_EQ(BandColour(c, 2, band), (Colour{255, 0, 0})) << band;
}

}  // namespace
