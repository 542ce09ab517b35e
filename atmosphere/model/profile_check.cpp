#include "atmosphere/model/profile_check.h"

#include "numeric/errors.h"
#include "numeric/faults.h"

namespace atmosphere {
namespace {

using Kind = ProfileFault::Kind;

ProfileFault Fault(Kind kind, int layer, double value = 0)
{
    ProfileFault fault;
    fault.kind = kind;
    fault.layer = layer;
    fault.value = value;
    return fault;
}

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

// The fault of a layer's pressure or density, if either is not positive (or
// not a number).
std::optional<ProfileFault> BalanceFault(const LayerColumn& c, int i)
{
    if (!(c.pi[i] > 0))
        return Fault(Kind::PressureNotPositive, i, c.pi[i]);
    if (!(c.rhoi[i] > 0))
        return Fault(Kind::DensityNotPositive, i, c.rhoi[i]);
    return std::nullopt;
}

}  // namespace

std::optional<ProfileFault> CheckProfile(const Profile& profile)
{
    if (std::optional<ProfileFault> fault = RangeFault(profile))
        return fault;

    LayerColumn column;
    int layer = 0;
    std::optional<ProfileFault> arithmetic;
    {
        numeric::FpuFlagsGuard outside;
        try {
            FillColumn(column, profile, layer);
        } catch (const numeric::Exception& e) {
            arithmetic = Fault(Kind::ArithmeticFault, layer);
            arithmetic->message = e.Message();
        }
    }
    // Too much of the other gases and vapour: the cause of most faults too.
    for (int i = 1; i <= kLayers; ++i) {
        if (column.zetan2[i] < 0)
            return Fault(Kind::NegativeNitrogen, i, column.zetan2[i]);
    }
    if (arithmetic)
        return arithmetic;
    const int reference = profile.referenceLayer;
    for (int i = reference; i >= 1; --i) {
        if (std::optional<ProfileFault> fault = BalanceFault(column, i))
            return fault;
    }
    for (int i = reference + 1; i <= kLayers; ++i) {
        if (std::optional<ProfileFault> fault = BalanceFault(column, i))
            return fault;
    }
    return std::nullopt;
}

}  // namespace atmosphere
