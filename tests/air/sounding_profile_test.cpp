// Soundings as profiles: a sounding made of each standard atmosphere gives
// that atmosphere's column within the sounding's rounding; the example
// soundings' columns; the top of the column and its refusals.
#include "atmosphere/air/sounding_profile.h"
#include "atmosphere/air/standard_atmospheres.h"
#include "atmosphere/model/column.h"
#include "atmosphere/model/profile_check.h"
#include "atmosphere/report/sounding_read.h"
#include "numeric/computation.h"
#include "numeric/faults.h"
#include "sounding_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace atmosphere;
using numeric::Extended;
using numeric::Store;

const std::string kExamples = SKYCALC_EXAMPLE_SOUNDINGS;

LayerColumn Filled(const Profile& profile)
{
    LayerColumn column;
    FillColumn(column, profile);
    return column;
}

// The rounding of a sounding's text: half the last digit of its
// temperatures (K) and of its pressures (Pa).
struct Rounding {
    double temperature, pressure;
};
constexpr Rounding kListingRounding{0.05, 5};
constexpr Rounding kCsvRounding{0.005, 0.5};

// A sounding of an atmosphere's air, its column against the atmosphere's
// own, each value within what the text's rounding moves it: a temperature and
// the reference pressure by their rounding, the vapour by what its dew
// point's or humidity's rounding makes of it (within 1 %), its water in the
// column by that and by how far the temperature's rounding moves the
// condensation limit, and the pressures the column fills from them. (Where
// the sounding says saturated air that the standard has supersaturated, the
// air is far below 255.15 K and the model keeps none of it.)
void ExpectStandardColumn(const Sounding& sounding, const StandardAtmosphere& atmosphere, Rounding rounding,
                          const std::string& what)
{
    const Profile standard = StandardProfile(atmosphere);
    const LayerColumn expected = Filled(standard);
    const Profile p = SoundingProfile(sounding, std::nullopt);
    ASSERT_EQ(CheckProfile(p), std::nullopt) << what;
    const LayerColumn column = Filled(p);
    EXPECT_EQ(p.referenceLayer, 1) << what;
    EXPECT_NEAR(p.referencePressure, standard.referencePressure, rounding.pressure * (1 + 1e-9)) << what;
    for (int i = 1; i <= kLayers; ++i) {
        const std::string where = what + ", couche " + std::to_string(i);
        EXPECT_EQ(p.li[i], 1000) << where;
        EXPECT_NEAR(p.tempi[i], standard.tempi[i], rounding.temperature * (1 + 1e-9)) << where;
        const std::optional<double> limit = CondensationLimit(p.tempi[i]);
        const std::optional<double> standardLimit = CondensationLimit(standard.tempi[i]);
        ASSERT_EQ(limit.has_value(), standardLimit.has_value()) << where;
        const double vapour = limit ? p.saturation[i] * *limit : 0;
        const double standardVapour = limit ? standard.saturation[i] * *standardLimit : 0;
        EXPECT_NEAR(vapour, standardVapour, standardVapour * 0.01) << where;
        const double moved = limit ? std::abs(*limit - *standardLimit) : 0;
        EXPECT_NEAR(column.zetah2ovap[i], expected.zetah2ovap[i], standardVapour * 0.01 + moved) << where;
        EXPECT_NEAR(column.zetah2ols[i], expected.zetah2ols[i], standardVapour * 0.01 + moved) << where;
        // The reference's rounding, and each temperature's in the weight of
        // the air below (every temperature above 200 K).
        const double weight = expected.pi[1] - expected.pi[i];
        EXPECT_NEAR(column.pi[i], expected.pi[i], rounding.pressure + weight * rounding.temperature / 200) << where;
    }
}

TEST(SoundingProfile, AStandardAtmospheresSoundingGivesItsColumn)
{
    const numeric::Computation computing;
    for (const StandardAtmosphere& atmosphere : StandardAtmospheres()) {
        const std::string key(atmosphere.key);
        ExpectStandardColumn(report::ReadSounding(skycalc_test::SoundingListing(atmosphere), "fait.txt"), atmosphere,
                             kListingRounding, key + " en relevé");
        ExpectStandardColumn(report::ReadSounding(skycalc_test::SoundingCsv(atmosphere), "fait.csv"), atmosphere,
                             kCsvRounding, key + " en CSV");
    }
}

// The two examples made of standard atmospheres: a listing of the mid
// latitudes' summer, a CSV (";" and the decimal comma, relative humidities)
// of the mean annual atmosphere.
TEST(SoundingProfile, TheExamplesOfStandardAtmospheresGiveTheirColumns)
{
    const numeric::Computation computing;
    ExpectStandardColumn(report::ReadSoundingFile(kExamples + "/latitudes-moyennes-ete.txt"),
                         *FindStandardAtmosphere("p835-mid-summer"), kListingRounding, "latitudes-moyennes-ete.txt");
    ExpectStandardColumn(report::ReadSoundingFile(kExamples + "/reference-annuelle.csv"),
                         *FindStandardAtmosphere("p835-annual"), kCsvRounding, "reference-annuelle.csv");
}

// What the layering rule takes of a level, as the documentation says it.
constexpr double kEpsilon = 18.01528 / 28.9644;
double Magnus(double celsius) { return 610.94 * std::exp(17.625 * celsius / (celsius + 243.04)); }
double Vapour(double dewPoint, double hectopascals)
{
    const double e = Magnus(dewPoint);
    return kEpsilon * e / (hectopascals * 100 - (1 - kEpsilon) * e);
}
double Between(double a, double b, double fraction) { return a + (b - a) * fraction; }

// The winter example, from its levels as written: 20 layers of 1000 m from
// its first level with a temperature (300 m; the level at 124 m is under the
// ground) to 20 300 m; each temperature between the levels with one around
// the layer's middle, the levels with wind only passed over; the ground's
// inversion inside layer 1 and the one near 1900 m making layer 2 warmer
// than layer 1; the pressure's logarithm between the levels around layer 1's
// middle; the vapour between the levels with a dew point, and none in the
// cold layers above the last of them.
TEST(SoundingProfile, TheWinterExamplesColumn)
{
    const numeric::Computation computing;
    const Sounding sounding = report::ReadSoundingFile(kExamples + "/inversion-hiver.txt");
    std::vector<VapourNote> notes;
    const Profile p = SoundingProfile(sounding, std::nullopt, '.', &notes);
    ASSERT_EQ(CheckProfile(p), std::nullopt);
    for (int i = 1; i <= kLayers; ++i)
        EXPECT_EQ(p.li[i], 1000) << i;
    const struct {
        int layer;
        double below, above, tBelow, tAbove;  // the levels around the middle: m, °C
    } temperatures[] = {
        {1, 746, 966, 1.4, 0.0},         {2, 1420, 1905, -3.1, 3.5},       {3, 2425, 2974, 0.5, -3.0},
        {4, 2974, 4174, -3.0, -11.5},    {5, 4174, 5542, -11.5, -22.0},    {6, 5542, 6307, -22.0, -28.3},
        {10, 9080, 10256, -50.5, -55.0}, {20, 18248, 20344, -61.0, -59.5},
    };
    for (const auto& t : temperatures) {
        const double middle = 300 + 1000 * t.layer - 500;
        const double expected = Between(t.tBelow, t.tAbove, (middle - t.below) / (t.above - t.below)) + 273.15;
        EXPECT_NEAR(p.tempi[t.layer], expected, 1e-12) << t.layer;
    }
    EXPECT_GT(p.tempi[2], p.tempi[1]);
    EXPECT_LT(p.tempi[3], p.tempi[2]);

    EXPECT_EQ(p.referenceLayer, 1);
    EXPECT_NEAR(p.referencePressure, 92500 * std::pow(90000.0 / 92500, (800.0 - 746) / (966 - 746)), 1e-9);

    // Layer 1: between the dew points of 746 m and 966 m.
    const double vapour1 = Between(Vapour(-9.6, 925), Vapour(-11.0, 900), (800.0 - 746) / (966 - 746));
    EXPECT_NEAR(p.saturation[1] * *CondensationLimit(p.tempi[1]), vapour1, vapour1 * 1e-12);
    // Layers 6 and 7, below 255.15 K, had vapour (between 5542 m and 7139 m,
    // the level at 6307 m giving no dew point); none above the last dew
    // point, at 7139 m.
    for (int i = 6; i <= kLayers; ++i)
        EXPECT_EQ(p.saturation[i], 0) << i;
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[notes.size() - 2].layer, 6);
    EXPECT_EQ(notes.back().layer, 7);
    EXPECT_EQ(notes.back().kind, VapourNote::NotHeld);
    const double vapour7 = Between(Vapour(-34.0, 500), Vapour(-46.0, 400), (6800.0 - 5542) / (7139 - 5542));
    EXPECT_NEAR(notes.back().vapourFraction, vapour7, vapour7 * 1e-12);
}

// A top the person chooses: the layers share the column from the first level
// with a temperature up to it, which may be the last level with one; above
// it, less than 100 m above the first or not a number, it is refused.
TEST(SoundingProfile, TheTopOfTheColumn)
{
    const numeric::Computation computing;
    const Sounding sounding = report::ReadSoundingFile(kExamples + "/inversion-hiver.txt");
    const Profile low = SoundingProfile(sounding, 10300.0);
    EXPECT_EQ(low.li[1], 500);
    EXPECT_NEAR(low.tempi[1], Between(1.8, 1.4, (550.0 - 531) / (746 - 531)) + 273.15, 1e-12);
    EXPECT_EQ(SoundingProfile(sounding, 23571.0).li[20], Store(Extended(23571.0L - 300.0L) / 20.0L));
    const struct {
        double top;
        std::string_view message;
    } refused[] = {
        {23571.5,
         "Sondage « inversion-hiver.txt » : le sommet 23571,5 m est au-dessus du dernier niveau avec une "
         "température, à 23571 m (ligne 29)"},
        {399.5,
         "Sondage « inversion-hiver.txt » : le sommet 399,5 m est à moins de 100 m au-dessus du premier niveau avec "
         "une température, à 300 m (ligne 7) ; la colonne a au moins 100 m"},
        {-1000,
         "Sondage « inversion-hiver.txt » : le sommet -1000 m est à moins de 100 m au-dessus du premier niveau avec "
         "une température, à 300 m (ligne 7) ; la colonne a au moins 100 m"},
        {NAN, "Sondage « inversion-hiver.txt » : le sommet de la colonne n'est pas un nombre fini"},
    };
    for (const auto& r : refused) {
        try {
            SoundingProfile(sounding, r.top, ',');
            ADD_FAILURE() << r.top << " accepted";
        } catch (const SoundingError& e) {
            EXPECT_EQ(e.Message(), r.message);
        }
    }
}

// A sounding given as levels, not read from a file.
SoundingLevel Level(int line, double height, double pressure, std::optional<double> temperature,
                    std::optional<double> dewPoint = std::nullopt)
{
    return {line, height, pressure, temperature, dewPoint, std::nullopt};
}

// Without a top, the column stops at the last level with a temperature when
// it is less than 20 km above the first; a warm layer with no humidity
// around its middle, a column above the model's 50 km, vapour that leaves
// the column no nitrogen and too few levels with a temperature are refused.
TEST(SoundingProfile, ItsLevelsBoundTheColumn)
{
    const numeric::Computation computing;
    const Sounding low{
        "bas.txt", {Level(1, 0, 100000, 290, 280), Level(2, 1000, 89000, 285, 270), Level(3, 3000, 70000, 275, 260)}};
    EXPECT_EQ(SoundingProfile(low, std::nullopt).li[1], 150);

    const struct {
        Sounding sounding;
        std::string_view message;
    } refused[] = {
        {{"sec.txt", {Level(1, 0, 100000, 290, 280), Level(2, 1000, 89000, 285), Level(3, 3000, 70000, 275)}},
         "Sondage « sec.txt » : la couche 1, à 75 m (mi-hauteur) et 289.625 K, n'a pas d'humidité : aucun niveau n'en "
         "donne au-dessus de 0 m (ligne 1)"},
        {{"haut.txt", {Level(1, 0, 100000, 290, 280), Level(2, 55000, 50, 270, 200)}},
         "Sondage « haut.txt » : du premier niveau avec une température, à 0 m (ligne 1), au sommet 55000 m, la "
         "colonne dépasse les 50000 m que le modèle décrit"},
        {{"chaud.txt", {Level(1, 0, 45000, 349, 349), Level(2, 1000, 44000, 349, 349)}},
         "Sondage « chaud.txt » : la colonne qu'il donne ne se remplit pas ; couche 1 : les fractions massiques et "
         "l'eau dépassent 1 : « zetao2 » 0.2314 + « zetaco » 1.2E-7 + « zetaco2 » 0.000638162364834072 + « zetanox » "
         "3E-8 + eau 0.846808395574589 (« saturation » 1.63792726416748 fois la limite de condensation 0.517) ; le "
         "reste d'azote serait -0.0788467079394233 ; ce calcul a lu « tempi », les fractions massiques et "
         "« saturation » de la couche 1, chacun dans sa plage plausible"},
        {{"seul.txt", {Level(1, 0, 100000, 290, 280), Level(2, 1000, 89000, std::nullopt, 270)}},
         "Sondage « seul.txt » : le sondage a 1 niveau avec une température ; il en faut au moins 2, chaque couche "
         "prenant la température des niveaux qui encadrent son milieu"},
    };
    for (const auto& r : refused) {
        try {
            SoundingProfile(r.sounding, r.sounding.name == "haut.txt" ? std::optional<double>(55000) : std::nullopt);
            ADD_FAILURE() << r.sounding.name << " accepted";
        } catch (const SoundingError& e) {
            EXPECT_EQ(e.Message(), r.message);
        }
    }
}

}  // namespace
