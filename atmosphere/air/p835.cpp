#include "atmosphere/air/p835.h"

#include "numeric/check.h"

#include <cstddef>
#include <iterator>

using numeric::Extended;

namespace atmosphere {
namespace {

// A piece of a temperature profile, from `from` km up to the next piece:
// a polynomial c0 + c1 h + c2 h² + c3 h³, or (h − from) scaling `a` linearly
// (a + (h − from) × b) or exponentially (a × exp((h − from) × b)).
struct TemperaturePiece {
    enum Kind { Polynomial, Linear, Exponential } kind;
    Extended from;
    Extended c[4];  // the polynomial's coefficients, or a and b
};

// The pressure below 10 km, P0 + a h + b h², and its exponential decay rate
// (1/km) above.
struct PressureProfile {
    Extended p0, a, b, decay;
};

// The vapour density ρ0 exp(c1 h + c2 h² + c3 h³ + c4 h⁴) up to `top` km, none above.
struct VapourProfile {
    Extended rho0;
    Extended c[4];
    Extended top;
};

struct Set {
    TemperaturePiece temperature[3];
    std::size_t pieces;
    PressureProfile pressure;
    VapourProfile vapour;
};

using P = TemperaturePiece;
constexpr Set kSets[] = {
    // Low latitudes.
    {{{P::Polynomial, 0.0L, {300.4222L, -6.3533L, 0.005886L, 0.0L}}, {P::Linear, 17.0L, {194.0L, 2.533L}}},
     2,
     {1012.0306L, -109.0338L, 3.6316L, 0.147L},
     {19.6542L, {-0.2313L, -0.1122L, 0.01351L, -0.0005923L}, 15.0L}},
    // Mid latitudes, summer.
    {{{P::Polynomial, 0.0L, {294.9838L, -5.2159L, -0.07109L, 0.0L}},
      {P::Linear, 13.0L, {215.15L, 0.0L}},
      {P::Exponential, 17.0L, {215.15L, 0.008128L}}},
     3,
     {1012.8186L, -111.5569L, 3.8646L, 0.147L},
     {14.3542L, {-0.4174L, -0.02290L, 0.001007L, 0.0L}, 15.0L}},
    // Mid latitudes, winter.
    {{{P::Polynomial, 0.0L, {272.7241L, -3.6217L, -0.1759L, 0.0L}}, {P::Linear, 10.0L, {218.0L, 0.0L}}},
     2,
     {1018.8627L, -124.2954L, 4.8307L, 0.147L},
     {3.4742L, {-0.2697L, -0.03604L, 0.0004489L, 0.0L}, 10.0L}},
    // High latitudes, summer.
    {{{P::Polynomial, 0.0L, {286.8374L, -4.7805L, -0.1402L, 0.0L}}, {P::Linear, 10.0L, {225.0L, 0.0L}}},
     2,
     {1008.0278L, -113.2494L, 3.9408L, 0.140L},
     {8.988L, {-0.3614L, -0.005402L, -0.001955L, 0.0L}, 15.0L}},
    // High latitudes, winter.
    {{{P::Polynomial, 0.0L, {257.4345L, 2.3474L, -1.5479L, 0.08473L}}, {P::Linear, 8.5L, {217.5L, 0.0L}}},
     2,
     {1010.8828L, -122.2411L, 4.554L, 0.147L},
     {1.2319L, {0.07481L, -0.0981L, 0.00281L, 0.0L}, 10.0L}},
};

static_assert(std::size(kSets) == static_cast<std::size_t>(P835Set::HighWinter) + 1, "one set for each P835Set");

constexpr Extended kHectopascal = 100.0L;   // Pa
constexpr Extended kGramPerM3 = 0.001L;     // kg/m3
constexpr Extended kPressureBreak = 10.0L;  // km

// c0 + c1 h + c2 h² + c3 h³, each term as written.
Extended Cubic(const Extended (&c)[4], Extended h) { return c[0] + c[1] * h + c[2] * h * h + c[3] * h * h * h; }

Extended Temperature(const Set& set, Extended h)
{
    std::size_t k = 0;
    while (k + 1 < set.pieces && h >= set.temperature[k + 1].from)
        ++k;
    const TemperaturePiece& piece = set.temperature[k];
    switch (piece.kind) {
    case P::Polynomial: return Cubic(piece.c, h);
    case P::Linear: return piece.c[0] + (h - piece.from) * piece.c[1];
    case P::Exponential: return piece.c[0] * numeric::Exp((h - piece.from) * piece.c[1]);
    }
    return 0.0L;
}

Extended Pressure(const PressureProfile& p, Extended h)
{
    const auto polynomial = [&](Extended x) { return p.p0 + p.a * x + p.b * x * x; };
    if (h <= kPressureBreak)
        return polynomial(h);
    return polynomial(kPressureBreak) * numeric::Exp(-(p.decay * (h - kPressureBreak)));
}

Extended VapourDensity(const VapourProfile& v, Extended h)
{
    if (h > v.top)
        return 0.0L;
    return v.rho0 * numeric::Exp(v.c[0] * h + v.c[1] * h * h + v.c[2] * h * h * h + v.c[3] * h * h * h * h);
}

}  // namespace

P835Air P835At(P835Set which, Extended z)
{
    SKYCALC_CHECK(z >= 0.0L && z <= 20000.0L, "a height of the reference atmospheres within 0 to 20 km");
    const Set& set = kSets[static_cast<std::size_t>(which)];
    const Extended h = z / 1000.0L;
    return {Temperature(set, h), Pressure(set.pressure, h) * kHectopascal, VapourDensity(set.vapour, h) * kGramPerM3};
}

Extended P835AnnualVapourDensity(Extended z)
{
    SKYCALC_CHECK(z >= 0.0L && z <= 20000.0L, "a height of the reference atmospheres within 0 to 20 km");
    return Extended(7.5L) * kGramPerM3 * numeric::Exp(-(z / 1000.0L) / 2.0L);
}

}  // namespace atmosphere
