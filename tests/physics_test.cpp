// The per-layer physics of the view and the three estimates, on the filled
// column and on small hand-made columns.
#include "atmosphere/model/column.h"
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/light.h"
#include "atmosphere/model/radio.h"
#include "atmosphere/model/sound.h"
#include "atmosphere/model/view.h"
#include "numeric/errors.h"
#include "numeric/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace atmosphere;

namespace {

// Returns a new column by value on each call, so changes made by one test cannot reach another.
// The tests below pass variants 1 to 3.
LayerColumn Filled(int variant)
{
    LayerColumn c;
    FillColumn(c, variant);
    return c;
}

// A one-layer fixture: layer 1 of an otherwise empty column.
LayerColumn OneLayer(double T, double rho, double thickness, double cloud = 0.0)
{
    // Layers are counted from 1. The fields not assigned here, and the other layers, keep what
    // default construction gives them.
    LayerColumn c;
    c.tempi[1] = T;
    c.rhoi[1] = rho;
    c.li[1] = thickness;
    // Cloud water and nitrogen are fractions that add up to 1: a cloud of 0.001 leaves 0.999 of
    // nitrogen, and a cloud of 1.0 leaves none.
    c.zetah2ols[1] = cloud;
    c.zetan2[1] = 1.0 - cloud;
    // The gas constant of dry air in J/(kg K), which the sound test below repeats in its expected
    // speed.
    c.Rchimi[1] = 287.0;
    return c;
}

// ---- Column view ----------------------------------------------------------

TEST(View, ColourComponentRoundsHalvesToEvenAndStaysWithin0To255)
{
    // 242.5 and 243.5 are ties that go to the even neighbour. The offsets of 1e-15 need extended
    // precision: doubles near 242 are about 2.8e-14 apart, so in double both would collapse into
    // the tie. -0.51 rounds to -1 and is then raised to 0, and 511.6 rounds to 512, whose low byte
    // is 0, so the expected 255 shows clamping and not wrapping.
    const struct {
        long double v;
        int component;
    } cases[] = {{242.5L, 242},
                 {243.5L, 244},
                 {242.5L - 1e-15L, 242},
                 {242.5L + 1e-15L, 243},
                 {0.4L, 0},
                 {255.0L, 255},
                 {255.5L, 255},
                 {256.0L, 255},
                 {-1.0L, 0},
                 {-0.5L, 0},
                 {-0.51L, 0},
                 {511.6L, 255},
                 {-1e18L, 0}};
    // The label is narrowed to double, so the two cases 1e-15 away from the tie are printed as
    // 242.5 too.
    for (const auto& c : cases)
        EXPECT_EQ(ColourComponent(c.v), c.component) << static_cast<double>(c.v);
    // Clamping does not rescue a value too large to round: -1e18 fits a 64-bit integer, whose
    // limit is about 9.2e18, while 1e30 does not and raises the error instead of giving 255.
    EXPECT_THROW(ColourComponent(1e30L), numeric::EInvalidOp);
}

// The three variants must give the same colours. Band 1 is uniform; bands 2 and 3 grow paler over
// the lowest five layers, green rising by 25 per layer, and are constant from layer 6 up.
TEST(View, BandColoursOfTheFilledColumn)
{
    const Colour band2[] = {Colour{255, 130, 88}, Colour{255, 155, 122}, Colour{255, 180, 155}, Colour{255, 205, 188},
                            Colour{255, 230, 222}};
    const Colour band3[] = {Colour{255, 117, 76}, Colour{255, 142, 109}, Colour{255, 167, 142}, Colour{255, 192, 176},
                            Colour{255, 217, 209}};
    for (int variant = 1; variant <= 3; ++variant) {
        const LayerColumn c = Filled(variant);
        for (int i = 1; i <= kLayers; ++i) {
            // The parentheses around the colour are needed: braces do not protect commas from the
            // preprocessor, which would split the macro's argument.
            EXPECT_EQ(BandColour(c, i, 1), (Colour{255, 242, 242})) << i;
            // Layer i reads entry i - 1, and the test on i keeps the index inside the five-entry
            // tables.
            EXPECT_EQ(BandColour(c, i, 2), (i <= 5 ? band2[i - 1] : Colour{255, 255, 255})) << i;
            EXPECT_EQ(BandColour(c, i, 3), (i <= 5 ? band3[i - 1] : Colour{255, 242, 242})) << i;
        }
    }
}

TEST(View, ZeroColumnIsWhiteWithRedLabels)
{
    const LayerColumn c;
    for (int i = 1; i <= kLayers; ++i) {
        for (int band = 1; band <= 3; ++band)
            EXPECT_EQ(BandColour(c, i, band), kWhite);
        // A temperature of 0 K falls in the coldest class, which is red with or without cloud.
        EXPECT_EQ(LabelColour(c, i), kRed);
    }
}

TEST(View, LabelColourByTemperatureAndCloud)
{
    // Close pairs of temperatures pin the limits of the classes. Without cloud, dark blue turns to
    // blue between 255.16 and 255.14; with cloud, 273.15 itself already belongs to the colder,
    // white class. At 90.2 and below, the expected colour no longer depends on cloud.
    const struct {
        double T;
        double cloud;
        Colour colour;
    } cases[] = {
        {300.0, 0.0, Colour{0, 0, 125}},
        {255.16, 0.0, Colour{0, 0, 125}},
        {255.14, 0.0, kBlue},
        {243.15, 0.0, kBlue},
        {300.0, 1e-4, Colour{0, 0, 65}},
        {273.16, 1e-4, Colour{0, 0, 65}},
        {273.15, 1e-4, kWhite},
        {243.15, 1e-4, kWhite},
        {90.25, 1e-4, kWhite},
        {90.2, 0.0, Colour{125, 0, 0}},
        {77.45, 1e-4, Colour{125, 0, 0}},
        {77.4, 0.0, kRed},
        {0.0, 1e-4, kRed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelColour(OneLayer(c.T, 1.0, 1.0, c.cloud), 1), c.colour) << c.T << " " << c.cloud;
}

// ---- Droplets ---------------------------------------------------------------

TEST(Droplets, SizeIsReadInMillimetresAndClamped)
{
    // Sizes are compared exactly, so the limits and the expected products are formed in extended
    // precision and rounded once to double. The same product in plain double would round at other
    // points and could differ in the last bit.
    const double smallest = static_cast<double>(0.0001L);
    const double largest = static_cast<double>(0.002L);
    // The flag tells a clamped size from one typed exactly at a limit: "5" and "2" both give the
    // largest size, but "2" is not clamped. 1e-5000 is below the smallest extended number and
    // still gives the smallest size, not an error.
    const struct {
        const char* text;
        char separator;
        double tgoutte;
        bool clamped;
    } cases[] = {
        {"0", '.', smallest, true},
        {"-3", '.', smallest, true},
        {"0.05", '.', smallest, true},
        {"0,5", ',', static_cast<double>(0.001L * 0.5L), false},
        {"0.5", '.', static_cast<double>(0.001L * 0.5L), false},
        {"5", '.', largest, true},
        {"1e300", '.', largest, true},
        {"-1e300", '.', smallest, true},
        {"1e-5000", '.', smallest, true},
        // 0.1 mm and 2 mm pass unchanged, as typed.
        {"0.1", '.', static_cast<double>(0.001L * 0.1L), false},
        {"2", '.', largest, false},
    };
    for (const auto& c : cases) {
        const DropletReading reading = ReadDroplet(c.text, c.separator);
        EXPECT_EQ(reading.tgoutte, c.tgoutte) << c.text;
        EXPECT_EQ(reading.clamped, c.clamped) << c.text;
        // Both entry points must agree, since one adds the flag and the typed number to the size
        // that the other returns alone.
        EXPECT_EQ(DropletSize(c.text, c.separator), c.tgoutte) << c.text;
    }
    // The number as typed, in millimetres, before any clamping.
    EXPECT_EQ(ReadDroplet("0,5", ',').millimetres, numeric::Extended(0.5L));
    EXPECT_EQ(ReadDroplet("-3", '.').millimetres, numeric::Extended(-3.0L));
    // 0.5 and -3 are exact in binary and can be compared with literals; 0.1 is not, so the
    // expected value comes from the same text conversion.
    EXPECT_EQ(ReadDroplet("0.1", '.').millimetres, numeric::StrToFloat("0.1", '.'));
}

// Overflow is judged after the division by 1000 and before clamping: 1e400 becomes 1e397, above
// the double limit of about 1.8e308, and is refused although clamping would have given 2 mm.
TEST(Droplets, SizeErrors)
{
    EXPECT_THROW(DropletSize("Edit1", '.'), numeric::EConvertError);
    // A point is not accepted when the separator is a comma; the text is refused rather than read
    // in part.
    EXPECT_THROW(DropletSize("0.5", ','), numeric::EConvertError);
    // Its thousandth does not fit a double.
    EXPECT_THROW(DropletSize("1e400", '.'), numeric::EOverflow);
    EXPECT_THROW(DropletSize("-1e400", '.'), numeric::EOverflow);
    EXPECT_EQ(DropletSize("1e310", '.'), 0.002);  // 1e307 fits, then clamps
}

TEST(Droplets, MoleculeVolumeIsTheExtendedProduct)
{
    volatile double unused = 0;  // keeps the product below from being folded at build time
    const numeric::Extended side = numeric::Extended(3.107e-10L) + unused;
    // The comparison is exact, so the constant has to match two products taken from left to right,
    // each rounded to extended precision.
    EXPECT_EQ(kMoleculeVolume, side * side * side);
    EXPECT_EQ(numeric::FloatToStr(kMoleculeVolume, '.'), "2.9993266043E-29");
}

TEST(Droplets, CountOfOneLayer)
{
    // 1 kg/m3 with 1 g of cloud water per kg, droplets of 1 mm: the water's
    // molecules (1 g / 18 g/mol * 3 atoms * 6e23) times the molecule volume,
    // over the volume of a droplet.
    const LayerColumn c = OneLayer(280.0, 1.0, 1000.0, 0.001);
    // Worked through: 1/18 * 3 * 6e23 is 1e23, times the molecule volume is about 3.0e-6 m3, over
    // 5.236e-10 m3 per droplet gives about 5728 droplets. 0.5236 is pi/6, so the droplet size is a
    // diameter.
    const long double expected = 1.0L / 18 * 3 * 6e23L * 2.9993266043e-29L / (0.5236L * 1e-9L);
    // The volume above is written with 11 digits, so the ratio can only be held to 1e-9, not to
    // full precision.
    EXPECT_NEAR(static_cast<double>(DropletCount(c, 1, 0.001) / expected), 1.0, 1e-9);
    EXPECT_EQ(DropletCount(OneLayer(280.0, 1.0, 1000.0), 1, 0.001), 0.0L);
}

// ---- Light ----------------------------------------------------------------

TEST(Light, AtomicAbsorptionOfPureNitrogen)
{
    // 1 kg/m3 of N2 over 1 km: 2/28 mol of atoms per gram.
    const LayerColumn c = OneLayer(280.0, 1.0, 1000.0);
    const long double atoms = 2.0L / 28 * 1000 * 6e23L;
    EXPECT_NEAR(static_cast<double>(AtomsPerCubicMetre(c, 1) / atoms), 1.0, 1e-15);
    // About 4.29e25 atoms give a depth near 1.35e-3, where doubles are some 2e-19 apart; the
    // tolerance allows a few such steps.
    EXPECT_NEAR(static_cast<double>(AtomicOpticalDepth(c, 1)), static_cast<double>(1e-32L * atoms * 3.1416L * 1000),
                1e-18);
}

TEST(Light, InfraredGrowsAsTheFourthPowerOfTemperature)
{
    const LayerColumn cool = OneLayer(150.0, 1.0, 1000.0);
    const LayerColumn warm = OneLayer(300.0, 1.0, 1000.0);
    // Without this check a function returning 0 would pass the next one, as 0 equals 16 * 0.
    EXPECT_GT(InfraredEmission(cool, 1), 0.0L);
    // Twice the temperature gives 2^4 = 16 times the emission. A power of two changes just the
    // exponent of a binary number, so the two sides can be compared exactly.
    EXPECT_EQ(InfraredEmission(warm, 1), 16 * InfraredEmission(cool, 1));
    EXPECT_EQ(InfraredEmission(LayerColumn{}, 5), 0.0L);
}

TEST(Light, ScatteringOnlyWhereThereIsCloud)
{
    const LayerColumn c = Filled(3);
    for (int i = 1; i <= kLayers; ++i) {
        const numeric::Extended direct = ScatteringDepth(c, i, 0.0005, kDirectScattering);
        const numeric::Extended indirect = ScatteringDepth(c, i, 0.0005, kIndirectScattering);
        // Layers without cloud are handled apart, because the ratio below would divide by zero
        // there.
        if (c.zetah2ols[i] == 0.0) {
            EXPECT_EQ(direct, 0.0L) << i;
        } else {
            EXPECT_GT(direct, 0.0L) << i;
            EXPECT_NEAR(static_cast<double>(indirect / direct), 6.25, 1e-15) << i;
            // Smaller droplets, more of them: more cross-section for the same water.
            EXPECT_GT(ScatteringDepth(c, i, 0.0001, kDirectScattering), direct) << i;
        }
    }
    // An exponent of 1 gives the base back. The tolerance is smaller than the gap between doubles
    // here, so after narrowing the values must be equal.
    EXPECT_NEAR(static_cast<double>(PowerOf(0.25L, 1)), 0.25, 1e-18);
    EXPECT_NEAR(static_cast<double>(PowerOf(0.33L, 1)), 0.33, 1e-18);
}

// ---- Electromagnetic waves -----------------------------------------------------

TEST(Radio, PureGasAndPureWaterLayers)
{
    const ElectromagneticConstants k;
    LayerColumn c;
    c.zetan2[1] = 1.0;      // gas only
    c.zetah2ovap[2] = 1.0;  // water only
    // The speed is 1 / sqrt(eps * mu), about 2.995e8 m/s with these rounded constants. Water's
    // relative permittivity of 80 divides it by sqrt(80), about 8.94, which the second check
    // multiplies back.
    const long double gasSpeed = sqrtl(1.0L / (8.85e-12L * 1.26e-06L));
    EXPECT_NEAR(static_cast<double>(WaveSpeed(c, 1, k) / gasSpeed), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(WaveSpeed(c, 2, k) * sqrtl(80.0L) / gasSpeed), 1.0, 1e-15);
    // Exact comparisons use the double values, widened: an extended literal of the same decimal
    // number would differ in its low bits.
    EXPECT_EQ(DielectricConstant(c, 1, k), numeric::Extended(k.eps0));
    EXPECT_EQ(k.eps0, 8.85e-12);
    EXPECT_NEAR(static_cast<double>(DielectricConstant(c, 2, k) / (80 * 8.85e-12L)), 1.0, 1e-15);
    EXPECT_EQ(Permeability(c, 1, k), numeric::Extended(1.26e-06));
    EXPECT_EQ(Permeability(c, 2, k), numeric::Extended(1.26e-06));
    const long double gasRatio = sqrtl(8.85e-12L / 1.26e-06L);
    EXPECT_NEAR(static_cast<double>(FieldRatio(c, 1, k) / gasRatio), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(FieldRatio(c, 2, k) / (gasRatio * sqrtl(80.0L))), 1.0, 1e-15);
}

TEST(Radio, AttenuationOnlyWithMoreThanOneDropletPerCubicMetre)
{
    // About one droplet per cubic metre either side of the threshold.
    const double dropletsPerUnitCloud = static_cast<double>(DropletCount(OneLayer(280.0, 1.0, 1000.0, 1.0), 1, 0.002));
    const LayerColumn few = OneLayer(280.0, 1.0, 1000.0, 0.9 / dropletsPerUnitCloud);
    const LayerColumn some = OneLayer(280.0, 1.0, 1000.0, 8.0 / dropletsPerUnitCloud);
    EXPECT_LT(DropletCount(few, 1, 0.002), 1.0L);
    // Below one droplet the results are exactly zero, not merely small.
    EXPECT_EQ(RadarDepth(few, 1, 0.002), 0.0L);
    EXPECT_EQ(DropletsAcrossLayer(few, 1, 0.002), 0.0);
    EXPECT_EQ(SoundAttenuation(few, 1, 0.002, 100), 0.0L);
    // Eight droplets per cubic metre: two per metre, so 2000 across 1 km; the
    // radar depth is N tgoutte li / (N^(1/3))^2.
    EXPECT_NEAR(DropletsAcrossLayer(some, 1, 0.002), 2000.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(RadarDepth(some, 1, 0.002)), 8.0 * 0.002 * 1000 / 4, 1e-9);
    EXPECT_GT(LowFrequencyDepth(some, 1, 0.002, ElectromagneticConstants{}), 0.0L);
    EXPECT_EQ(LowFrequencyDepth(OneLayer(280.0, 1.0, 1000.0), 1, 0.002, ElectromagneticConstants{}), 0.0L);
}

// ---- Sound ---------------------------------------------------------------

TEST(Sound, SpeedDependsOnGasConstantAndTemperatureOnly)
{
    const LayerColumn c = OneLayer(288.0, 1.2, 1000.0, 0.001);
    // sqrt(1.4 * 287 * 288) is about 340.2 m/s; the density, thickness and cloud given to the
    // layer must leave no trace in it.
    EXPECT_NEAR(static_cast<double>(SoundSpeed(c, 1)), std::sqrt(1.4 * 287.0 * 288.0), 1e-12);
    EXPECT_EQ(SoundSpeed(LayerColumn{}, 1), 0.0L);
    const LayerColumn filled = Filled(1);
    // Moist air at 16 degrees Celsius near the ground, dry air at -30 aloft.
    EXPECT_NEAR(static_cast<double>(SoundSpeed(filled, 1)), 340.0, 5.0);
    EXPECT_NEAR(static_cast<double>(SoundSpeed(filled, kLayers)), 313.0, 5.0);
}

TEST(Sound, AttenuationInDecibels)
{
    const LayerColumn c = Filled(3);
    for (int i = 1; i <= kLayers; ++i) {
        const numeric::Extended low = SoundAttenuation(c, i, 0.0005, kLowSoundFrequency);
        const numeric::Extended high = SoundAttenuation(c, i, 0.0005, kHighSoundFrequency);
        if (c.zetah2ols[i] == 0.0) {
            EXPECT_EQ(low, 0.0L) << i;
            EXPECT_EQ(high, 0.0L) << i;
            continue;
        }
        EXPECT_GT(low, 0.0L) << i;
        EXPECT_GT(high, low) << i;
        // 10 log10(1 + X), with X proportional to the frequency.
        const long double X = powl(10.0L, static_cast<long double>(low) / 10) - 1;
        // The two frequencies are a factor of 100 apart. If low were 3.01 dB, X would be 1 and
        // high would be 10 log10(101), about 20.04 dB.
        EXPECT_NEAR(static_cast<double>(high), static_cast<double>(10 * log10l(1 + 100 * X)), 1e-9) << i;
    }
}

}  // namespace
