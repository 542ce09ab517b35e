// Exp and Ln against MPFR on every argument the model gives them: the
// estimates of the golden scenarios (the zero column, each variant, droplets
// clamped below and above) and each variant's sweep of droplet sizes from
// 0.1 to 2 mm by 0.01.
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figures.h"
#include "exp_ln_reference.h"
#include "numeric/exp_ln.h"
#include "numeric/errors.h"
#include "numeric/faults.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace numeric_test {
namespace {

using Argument = std::pair<ElementaryFunction, ExtendedBits>;

struct ArgumentOrder {
    bool operator()(const Argument& a, const Argument& b) const
    {
        return std::tuple(a.first, a.second.negative, a.second.biasedExponent, a.second.significand) <
               std::tuple(b.first, b.second.negative, b.second.biasedExponent, b.second.significand);
    }
};

std::set<Argument, ArgumentOrder>* gSeen = nullptr;

void Record(ElementaryFunction f, ExtendedBits x) { gSeen->insert({f, x}); }

// The arguments of the three estimates over `column` at each droplet text.
void Collect(const atmosphere::LayerColumn& column, const std::vector<std::string>& droplets)
{
    atmosphere::FigureSink ignore;
    for (const std::string& text : droplets) {
        const atmosphere::DropletReader read = [&] { return atmosphere::DropletSize(text, '.'); };
        for (const atmosphere::Estimate e :
             {atmosphere::Estimate::Light, atmosphere::Estimate::Radio, atmosphere::Estimate::Sound}) {
            numeric::ClearModelFaults();
            try {
                atmosphere::Compute(e, column, read, ignore);
            } catch (const numeric::Exception&) {
                // an error ends the click where it happens, as in the window
            }
        }
    }
}

TEST(ExpLnModel, EveryArgumentOfTheEstimates)
{
    std::set<Argument, ArgumentOrder> seen;
    gSeen = &seen;
    numeric::ObserveArguments(Record);
    // The zero column, before "Entrée données", as the golden traces see it.
    Collect(atmosphere::LayerColumn{}, {"1"});
    // Each variant: the golden traces' 0.05 (clamped to 0.1), 0.5 and 5
    // (clamped to 2), and the sweep.
    std::vector<std::string> droplets = {"0.05", "5"};
    for (int k = 10; k <= 200; ++k)
        droplets.push_back(std::to_string(k / 100) + "." + (k % 100 < 10 ? "0" : "") + std::to_string(k % 100));
    for (int variant = 1; variant <= 3; ++variant) {
        atmosphere::LayerColumn column;
        atmosphere::FillColumn(column, variant);
        Collect(column, droplets);
    }
    numeric::ObserveArguments(nullptr);
    gSeen = nullptr;
    numeric::ClearModelFaults();

    ASSERT_FALSE(seen.empty());
    for (const auto& [f, x] : seen) {
        const Outcome expected = Reference(f, x);
        ASSERT_EQ(SoftOutcome(f, x), expected) << Name(f) << Show(x);
#if SKYCALC_NATIVE_EXTENDED
        ASSERT_EQ(X87Outcome(f, x), expected) << Name(f) << Show(x) << " (x87)";
#endif
    }
}

}  // namespace
}  // namespace numeric_test
