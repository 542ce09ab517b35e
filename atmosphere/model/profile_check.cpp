/*
 * Finds what is wrong or merely unlikely in a profile. CheckProfile first tests the given numbers,
 * then fills a scratch column and examines the nitrogen, pressure and density it holds, stopping
 * at the first fault. A fault of the filled column is traced back by working out which inputs the
 * failing step read and listing those outside their plausible range. ImplausibleValues goes
 * through the same inputs without stopping, and adds two derived checks, the ground's pressure and
 * the column's height.
 */
#include "atmosphere/model/profile_check.h"

#include "numeric/errors.h"
#include "numeric/faults.h"

#include <algorithm>

namespace atmosphere {
namespace {

using Kind = ProfileFault::Kind;
using numeric::Extended;

ProfileFault Fault(Kind kind, int layer, double value = 0)
{
    ProfileFault fault;
    fault.kind = kind;
    fault.layer = layer;
    fault.value = value;
    return fault;
}

// Tests the inputs before any arithmetic. The reference layer must be known to lie in 1 to 20
// before CheckProfile uses it as a starting index into the column.
std::optional<ProfileFault> RangeFault(const Profile& p)
{
    for (int i = 1; i <= kLayers; ++i) {
        for (const ProfileInput& input : ProfileInputs()) {
            const double value = (p.*input.array)[i];
            if (!InProfileRange(value, input.range)) {
                ProfileFault fault = Fault(Kind::OutOfRange, i, value);
                fault.field = input.name;
                fault.range = input.range;
                return fault;
            }
        }
    }
    if (p.referenceLayer < 1 || p.referenceLayer > kLayers)
        return Fault(Kind::NoReferenceLayer, p.referenceLayer);
    if (!InProfileRange(p.referencePressure, kReferencePressureRange)) {
        ProfileFault fault = Fault(Kind::OutOfRange, p.referenceLayer, p.referencePressure);
        fault.field = kReferencePressureName;
        fault.range = kReferencePressureRange;
        return fault;
    }
    return std::nullopt;
}

Implausible ImplausibleInput(const ProfileInput& input, int layer, double value)
{
    return {input.name, layer, value, Extended(value), &input.plausible};
}

// The inputs of a step of one layer's own water and gases.
StepInputs OwnInputs(int layer)
{
    StepInputs read;
    read.othersFrom = read.othersTo = layer;
    return read;
}

// The inputs of the hydrostatic balance from the reference layer to `layer`:
// its pressure reads the thickness and density of every layer from the
// reference to the one next to it; its density (`withDensity`) the layer's
// own temperature and gases too.
StepInputs BalanceInputs(int reference, int layer, bool withDensity)
{
    StepInputs read;
    read.referencePressure = true;
    // With reference 10 and layer 12, the neighbour is 11: the pressure reads thicknesses 10 to 11
    // and the other inputs of 10 to 11, and the density extends the latter to 12. With layer 8 the
    // neighbour is 9, and the ranges are 9 to 10, then 8 to 10.
    const int toward = layer > reference ? -1 : 1;  // the neighbour on the reference side
    const int next = layer == reference ? layer : layer + toward;
    read.thicknessFrom = std::min(reference, next);
    read.thicknessTo = layer == reference ? 0 : std::max(reference, next);
    const int densest = withDensity ? layer : next;
    read.othersFrom = std::min(reference, densest);
    read.othersTo = std::max(reference, densest);
    // The reference layer's pressure is given, not computed, so both layer ranges are emptied by
    // an upper bound of 0 and only the reference pressure remains.
    if (layer == reference && !withDensity)
        read.othersTo = 0;
    return read;
}

// The inputs a step read that lie outside their plausible range: by field in
// file order, then by layer, the reference pressure last.
std::vector<Implausible> Culprits(const Profile& p, const StepInputs& read)
{
    std::vector<Implausible> culprits;
    for (const ProfileInput& input : ProfileInputs()) {
        const bool thickness = input.array == &Profile::li;
        const int from = thickness ? read.thicknessFrom : read.othersFrom;
        const int to = thickness ? read.thicknessTo : read.othersTo;
        for (int i = from; i <= to; ++i) {
            const double value = (p.*input.array)[i];
            if (!input.plausible.Holds(Extended(value)))
                culprits.push_back(ImplausibleInput(input, i, value));
        }
    }
    const PlausibleRange& pressure = ReferencePressurePlausible();
    if (read.referencePressure && !pressure.Holds(Extended(p.referencePressure)))
        culprits.push_back(
            {kReferencePressureName, p.referenceLayer, p.referencePressure, Extended(p.referencePressure), &pressure});
    return culprits;
}

ProfileFault WithInputs(ProfileFault fault, const Profile& p, const StepInputs& read)
{
    fault.read = read;
    fault.culprits = Culprits(p, read);
    return fault;
}

// The fault of a layer's pressure or density, if either is not positive (or
// not a number).
std::optional<ProfileFault> BalanceFault(const Profile& p, const LayerColumn& c, int i)
{
    // The negated comparison also catches a NaN, for which a plain `<= 0` test would be false.
    if (!(c.pi[i] > 0))
        return WithInputs(Fault(Kind::PressureNotPositive, i, c.pi[i]), p, BalanceInputs(p.referenceLayer, i, false));
    if (!(c.rhoi[i] > 0))
        return WithInputs(Fault(Kind::DensityNotPositive, i, c.rhoi[i]), p, BalanceInputs(p.referenceLayer, i, true));
    return std::nullopt;
}

}  // namespace

std::optional<ProfileFault> CheckProfile(const Profile& profile)
{
    if (std::optional<ProfileFault> fault = RangeFault(profile))
        return fault;

    LayerColumn column;
    FillProgress progress;
    std::optional<ProfileFault> arithmetic;
    try {
        FillColumn(column, profile, progress);
    } catch (const numeric::Exception& e) {
        // The progress recorded up to the throw gives the step and layer to blame. For a balance
        // step the wider set of inputs is taken, that of the density.
        const StepInputs read = progress.step == FillProgress::Step::Balance
                                    ? BalanceInputs(profile.referenceLayer, progress.layer, true)
                                    : OwnInputs(progress.layer);
        arithmetic = WithInputs(Fault(Kind::ArithmeticFault, progress.layer), profile, read);
        arithmetic->message = e.Message();
    }
    // Too much of the other gases and vapour: the cause of most faults too.
    for (int i = 1; i <= kLayers; ++i) {
        // This runs after a caught fault too, so a negative remainder takes precedence over the
        // arithmetic error.
        if (column.zetan2[i] < 0) {
            ProfileFault fault = WithInputs(Fault(Kind::NegativeNitrogen, i, column.zetan2[i]), profile, OwnInputs(i));
            fault.water = Extended(column.zetah2ovap[i]) + column.zetah2ols[i];
            return fault;
        }
    }
    if (arithmetic)
        return arithmetic;
    const int reference = profile.referenceLayer;
    // Each side is read outward from the reference, 10 down to 1 and then 11 to 20 for reference
    // 10, so the layer reported is the first on its side to fail rather than one further out.
    for (int i = reference; i >= 1; --i) {
        if (std::optional<ProfileFault> fault = BalanceFault(profile, column, i))
            return fault;
    }
    for (int i = reference + 1; i <= kLayers; ++i) {
        if (std::optional<ProfileFault> fault = BalanceFault(profile, column, i))
            return fault;
    }
    return std::nullopt;
}

std::vector<Implausible> ImplausibleValues(const Profile& profile)
{
    std::vector<Implausible> found;
    bool thicknesses = true;
    for (int i = 1; i <= kLayers; ++i) {
        for (const ProfileInput& input : ProfileInputs()) {
            const double value = (profile.*input.array)[i];
            if (!input.plausible.Holds(Extended(value))) {
                found.push_back(ImplausibleInput(input, i, value));
                thicknesses = thicknesses && input.array != &Profile::li;
            }
        }
    }

    const PlausibleRange& pressure = ReferencePressurePlausible();
    const PlausibleRange& ground = GroundPressurePlausible();
    const Implausible reference{kReferencePressureName, profile.referenceLayer, profile.referencePressure,
                                Extended(profile.referencePressure), &pressure};
    // The ground's pressure is judged only when the reference pressure is itself plausible, so the
    // two warnings exclude each other. The second keeps the given pressure as its value and the
    // ground's as what is compared.
    if (!pressure.Holds(reference.compared)) {
        found.push_back(reference);
    } else {
        LayerColumn column;
        try {
            FillColumn(column, profile);
            if (!ground.Holds(Extended(column.pi[1])))
                found.push_back({kReferencePressureName, profile.referenceLayer, profile.referencePressure,
                                 Extended(column.pi[1]), &ground});
        } catch (const numeric::Exception&) {
            // A profile CheckProfile refuses: its fault says what is wrong.
        }
    }

    // Thicknesses can each be plausible and still add up to too much: twenty layers of 3000 m make
    // 60000 m, above the limit of 50000.
    if (thicknesses) {
        Extended top = 0;
        for (int i = 1; i <= kLayers; ++i)
            top = top + profile.li[i];
        const PlausibleRange& column = ColumnTopPlausible();
        // Layer 0 marks the whole column for OfColumnTop, and the name is that of the table's
        // first input, which must stay `li`.
        if (!column.Holds(top))
            found.push_back({ProfileInputs().front().name, 0, 0, top, &column});
    }
    return found;
}

}  // namespace atmosphere
