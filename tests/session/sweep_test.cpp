// The sweeps of the session: a sweep is the same on any number of threads
// and stops at a fault as on one; sizes are handed over in order. And the
// computation scope: every flag a caller can leave behind, before a sweep, a
// size's figures, a profile filled or checked, droplet sizes read as Python
// reads them, changes no figure and raises no error, and the caller finds its
// flags as it left them.
#include "atmosphere/model/column.h"
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_check.h"
#include "atmosphere/catalogue/catalogue.h"
#include "numeric/computation.h"
#include "atmosphere/report/sweep_rows.h"
#include "atmosphere/sweep/sweep.h"
#include "hand_made_profile.h"
#include "numeric/errors.h"
#include "report/written.h"
#include "session/dirty_flags.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace atmosphere;
using namespace atmosphere::report;
using numeric::Computation;
using numeric::Compute;
using numeric::ForeignArithmetic;
using namespace skycalc_test;

// What a sweep writes on `jobs` threads, up to its error if it has one.
struct Swept {
    std::string text;
    std::string error;
};
Swept Sweep(const MakeWriter& make, const std::vector<Size>& sizes, unsigned jobs,
            const SectionSet& sections = SectionSet{true, true, true, true, true})
{
    Swept swept;
    Output out([&](std::string_view piece) { swept.text += piece; });
    const std::unique_ptr<RowWriter> writer = make(out);
    const Profile profile = Compute([] { return BuiltInProfile(3); });
    try {
        WriteSweep(profile, sections, sizes, *writer, jobs);
    } catch (const numeric::Exception& e) {
        swept.error = e.Message();
    }
    out.Flush();
    return swept;
}

std::vector<Size> SizesFrom(double first, double step, int count)
{
    std::vector<Size> sizes;
    for (int k = 0; k < count; ++k)
        sizes.push_back({numeric::Extended(k), first + step * k});
    return sizes;
}

// The same text whatever the number of threads, in every format; more
// threads than sizes, and no size at all, too.
TEST(Sweep, TheSameOnAnyNumberOfThreads)
{
    const std::vector<Size> sizes = SizesFrom(0.0001, 0.00003, 64);
    for (const auto& [format, make] : kFormats) {
        const Swept one = Sweep(make, sizes, 1);
        EXPECT_EQ(one.error, "") << format;
        for (const unsigned jobs : {2u, 7u, 100u})
            EXPECT_EQ(Sweep(make, sizes, jobs).text, one.text) << format << " on " << jobs << " threads";
        const std::vector<Size> few(sizes.begin(), sizes.begin() + 2);
        EXPECT_EQ(Sweep(make, few, 7).text, Sweep(make, few, 1).text) << format;
        EXPECT_EQ(Sweep(make, {}, 7).text, Sweep(make, {}, 1).text) << format;
    }
}

// What a sweep can be asked for, each written the same on any number of
// threads in every format: each estimate alone, the three, and the three
// with the column, its view and its profile. Enough sizes that the threads
// take them several at a time.
TEST(Sweep, EveryWhatTheSameOnAnyNumberOfThreads)
{
    const std::vector<Size> sizes = SizesFrom(0.0001, 0.000006, 300);
    const struct {
        const char* what;
        SectionSet sections;
    } whats[] = {
        {"light", Only(Section::Light)},
        {"radio", Only(Section::Radio)},
        {"sound", Only(Section::Sound)},
        {"light radio sound", SectionSet{false, false, true, true, true, false}},
        {"everything", SectionSet{true, true, true, true, true, true}},
    };
    for (const auto& what : whats) {
        for (const auto& [format, make] : kFormats) {
            const Swept one = Sweep(make, sizes, 1, what.sections);
            ASSERT_EQ(one.error, "") << format << " " << what.what;
            for (const unsigned jobs : {2u, 3u})
                EXPECT_EQ(Sweep(make, sizes, jobs, what.sections).text, one.text)
                    << format << " " << what.what << " on " << jobs << " threads";
        }
    }
}

// A size the command line cannot give (a diameter of 0 or of 1e-300 m)
// faults in the model: the rows of every size before it are written, then
// its error comes, as on one thread, however far the threads have gone.
TEST(Sweep, AFaultStopsItAfterTheSizesBefore)
{
    for (const auto& [tgoutte, error] : {std::pair{0.0, "Opération en virgule flottante incorrecte"},
                                         std::pair{1e-300, "Débordement en virgule flottante"}}) {
        std::vector<Size> sizes = SizesFrom(0.0001, 0.00003, 40);
        const std::vector<Size> before(sizes.begin(), sizes.begin() + 23);
        sizes[23].tgoutte = tgoutte;
        sizes[31].tgoutte = 0;  // a later fault is never reached
        for (const auto& [format, make] : kFormats) {
            const std::string rowsBefore = Sweep(make, before, 1).text;
            for (const unsigned jobs : {1u, 2u, 7u}) {
                const Swept swept = Sweep(make, sizes, jobs);
                EXPECT_EQ(swept.error, error) << format << " on " << jobs << " threads";
                // Only the end of the JSON document is missing.
                const std::string end = format == std::string("json") ? "\n  ]\n}\n" : "";
                EXPECT_EQ(swept.text + end, rowsBefore) << format << " on " << jobs << " threads";
            }
        }
    }
}

// The figures handed over size by size, in order, on any number of threads,
// are those of one click at each size.
TEST(Sweep, SizesHandedOverInOrder)
{
    const LayerColumn column = Filled(3);
    const std::vector<double> tgouttes = {0.0002, 0.002, 0.0007, 0.0001, 0.0013, 0.0005, 0.0009};
    const Estimate estimates[] = {Estimate::Light, Estimate::Sound};
    for (const unsigned jobs : {1u, 3u}) {
        std::vector<std::size_t> order;
        ComputeSizes(column, estimates, tgouttes, jobs, [&](std::size_t k, const SizeFigures& figures) {
            order.push_back(k);
            const FigureTable light = Computed(Estimate::Light, column, tgouttes[k]);
            const FigureTable sound = Computed(Estimate::Sound, column, tgouttes[k]);
            for (int i = 1; i <= kLayers; ++i) {
                EXPECT_EQ(figures.Of(Estimate::Light).At(3, i)->value, light.At(3, i)->value) << k << " " << i;
                EXPECT_EQ(figures.Of(Estimate::Sound).At(2, i)->value, sound.At(2, i)->value) << k << " " << i;
            }
            EXPECT_EQ(figures.Of(Estimate::Sound).TotalOf(2)->value, sound.TotalOf(2)->value) << k;
            EXPECT_TRUE(figures.Of(Estimate::Radio).Empty());
        });
        EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6})) << jobs << " threads";
    }
}

// ---- The computation scope -----------------------------------------------------------

// The bits of every value of a column, as text.
std::string BitsOf(const LayerColumn& c)
{
    std::string bits;
    for (const LayerArray* values : {&c.li, &c.tempi, &c.zetao2, &c.zetan2, &c.zetaco, &c.zetaco2, &c.zetanox,
                                     &c.zetah2ovap, &c.zetah2ols, &c.Rchimi, &c.pi, &c.rhoi}) {
        for (int i = 1; i <= kLayers; ++i)
            bits += std::to_string(std::bit_cast<std::uint64_t>((*values)[i])) + " ";
    }
    return bits;
}

// The figures of every size, light, radio and sound, as the bits of the
// doubles they are stored as.
std::string SizesFigures(const LayerColumn& column, const std::vector<double>& tgouttes, unsigned jobs)
{
    std::string bits;
    const auto deliver = [&](std::size_t, const SizeFigures& figures) {
        for (const Estimate e : kEstimates) {
            const FigureTable& table = figures.Of(e);
            for (int panel = 1; panel <= table.PanelCount(); ++panel) {
                for (int i = 1; i <= kLayers; ++i) {
                    if (const std::optional<Figure>& f = table.At(panel, i))
                        bits += std::to_string(std::bit_cast<std::uint64_t>(static_cast<double>(f->value))) + " ";
                }
            }
        }
    };
    ComputeSizes(column, kEstimates, tgouttes, jobs, deliver);
    return bits;
}

// Python's way in: the sizes read from their texts, the column filled, then
// the figures of the sizes computed.
std::string AsPythonComputes(unsigned jobs)
{
    return Compute([&] {
        std::vector<double> tgouttes;
        for (const std::string_view text : {"0.05", "0.5", "1.5", "7"})
            tgouttes.push_back(ReadDroplet(text, '.').tgoutte);
        LayerColumn column;
        FillColumn(column, BuiltInProfile(3));
        return SizesFigures(column, tgouttes, jobs);
    });
}

// Each kind of computation, with clean flags and then with every flag raised
// before it: the same result, no error, the caller's flags kept.
TEST(Computation, EveryFlagRaisedBeforeItChangesNothing)
{
    const std::vector<Size> sizes = SizesFrom(0.0001, 0.00041, 5);
    Profile bad = HandMadeProfile();
    bad.tempi[6] = 1e-306;  // its column faults: the fault named is the profile's own
    const struct {
        const char* what;
        std::function<std::string()> compute;
    } cases[] = {
        {"a sweep on one thread", [&] { return Sweep(kFormats[0].second, sizes, 1).text; }},
        {"a sweep on two threads", [&] { return Sweep(kFormats[0].second, sizes, 2).text; }},
        {"a sweep that faults",
         [&] {
             const Swept swept = Sweep(kFormats[1].second, SizesFrom(0.0, 0.0, 1), 1);
             return swept.text + swept.error;
         }},
        {"sizes as Python computes them, one thread", [] { return AsPythonComputes(1); }},
        {"sizes as Python computes them, three threads", [] { return AsPythonComputes(3); }},
        {"a column filled from a file's profile",
         [] {
             LayerColumn column;
             Compute([&] { FillColumn(column, HandMadeProfile()); });
             return BitsOf(column);
         }},
        {"a column filled from a built-in profile",
         [] {
             LayerColumn column;
             Compute([&] { FillColumn(column, BuiltInProfile(2)); });
             return BitsOf(column);
         }},
        {"a profile checked",
         [] { return std::to_string(Compute([] { return CheckProfile(HandMadeProfile()); }).has_value()); }},
        {"a profile whose column faults",
         [&] {
             const std::optional<ProfileFault> fault = Compute([&] { return CheckProfile(bad); });
             if (!fault)
                 return std::string("none");
             return std::to_string(static_cast<int>(fault->kind)) + " layer " + std::to_string(fault->layer) + " " +
                    fault->message;
         }},
        {"implausible values", [&] { return std::to_string(Compute([&] { return ImplausibleValues(bad); }).size()); }},
        {"a droplet size",
         [] {
             const DropletReading reading = Compute([] { return ReadDroplet("0,25", ','); });
             return std::to_string(std::bit_cast<std::uint64_t>(reading.tgoutte));
         }},
    };
    for (const auto& c : cases) {
        ClearEveryFlag();
        const std::string clean = c.compute();
        ASSERT_FALSE(clean.empty()) << c.what;
        RaiseEveryFlag();
        std::string dirty;
        EXPECT_NO_THROW(dirty = c.compute()) << c.what;
        EXPECT_EQ(dirty, clean) << c.what;
        ExpectEveryFlagKept();
    }
    ClearEveryFlag();
}

// a / b in the model's arithmetic, kept from the optimiser.
void Divide(double a, double b)
{
    volatile double quotient = static_cast<double>(numeric::Extended(a) / numeric::Extended(b));
    (void)quotient;
}

// Computations nest: the inner one starts clear, the outer one finds its own
// fault still there afterwards, and so does it after foreign arithmetic.
TEST(Computation, NestedOnesKeepEachOthersFlags)
{
    ClearEveryFlag();
    volatile double zero = 0.0;
    Compute([&] {
        Divide(1, zero);
        ASSERT_EQ(numeric::RecordedFaults(), numeric::kFaultZeroDivide);
        Compute([&] {
            EXPECT_EQ(numeric::RecordedFaults(), 0u);
            Divide(zero, zero);
            EXPECT_EQ(numeric::RecordedFaults(), numeric::kFaultInvalid);
        });
        EXPECT_EQ(numeric::RecordedFaults(), numeric::kFaultZeroDivide);
        {
            const ForeignArithmetic toolkit;
            Divide(zero, zero);
        }
        EXPECT_EQ(numeric::RecordedFaults(), numeric::kFaultZeroDivide);
        numeric::ClearModelFaults();
    });
    EXPECT_EQ(numeric::RecordedFaults(), 0u);
    // A fault of the model comes out as its typed error, and the caller's
    // flags are as they were.
    EXPECT_THROW(Compute([] { return ReadDroplet("1e400", '.'); }), numeric::EOverflow);
    EXPECT_EQ(numeric::RecordedFaults(), 0u);
}

}  // namespace
