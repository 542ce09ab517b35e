// Makes the data of the fast Exp and Ln with MPFR at 320 bits or more:
//
//   tables      the constants and tables of numeric/exp_ln_tables.cpp
//   hard-cases  arguments whose exp or ln lies so close to the middle of two
//               extended values that the fast path must leave them to MPFR,
//               with their correctly rounded results: the data of
//               tests/numeric/exp_ln_hard_cases.inc
//
// Build and run from the top of the source tree (a few minutes for the hard
// cases; the same seeds give the same files):
//
//   cmake --build build --target skycalc-exp-ln-data
//   build/skycalc-exp-ln-data tables > numeric/exp_ln_tables.cpp
//   build/skycalc-exp-ln-data hard-cases > tests/numeric/exp_ln_hard_cases.inc
#include "numeric/exp_ln.h"
#include "numeric/extended.h"
#include "numeric/mpfr_glue.h"
#include "operands.h"

#include <gmp.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using numeric::BitsOf;
using numeric::ExtendedBits;
using numeric::SoftExtended;

constexpr mpfr_prec_t kPrecision = 320;

class Big {
public:
    explicit Big(mpfr_prec_t precision = kPrecision) { mpfr_init2(v_, precision); }
    ~Big() { mpfr_clear(v_); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
    mpfr_ptr operator*() { return v_; }

private:
    mpfr_t v_;
};

// v times 2^shift rounded to the nearest integer, as hexadecimal digits of
// its two's complement in `bits` bits.
std::string Scaled(mpfr_ptr v, int shift, int bits)
{
    Big s;
    mpfr_mul_2si(*s, v, shift, MPFR_RNDN);
    mpz_t z;
    mpz_init(z);
    mpfr_get_z(z, *s, MPFR_RNDN);
    if (mpz_sgn(z) < 0) {
        mpz_t m;
        mpz_init(m);
        mpz_ui_pow_ui(m, 2, static_cast<unsigned long>(bits));
        mpz_add(z, z, m);
        mpz_clear(m);
    }
    if (mpz_sizeinbase(z, 2) > static_cast<std::size_t>(bits)) {
        std::fprintf(stderr, "a constant does not fit in %d bits\n", bits);
        std::exit(1);
    }
    std::vector<char> digits(mpz_sizeinbase(z, 16) + 2);
    mpz_get_str(digits.data(), 16, z);
    mpz_clear(z);
    std::string text(digits.data());
    return std::string(static_cast<std::size_t>(bits / 4) - text.size(), '0') + text;
}

// A 128-bit constant written as (high << 64) | low.
std::string Wide(const std::string& hex128)
{
    return "Make(0x" + hex128.substr(0, 16) + "u, 0x" + hex128.substr(16, 16) + "u)";
}

void Tables()
{
    std::printf(
        "// Made by tests/numeric/exp_ln_data.cpp with MPFR; do not edit: run\n"
        "// `skycalc-exp-ln-data tables > numeric/exp_ln_tables.cpp` instead.\n"
        "#include \"numeric/exp_ln_tables.h\"\n\n"
        "namespace numeric::detail {\n"
        "namespace {\n"
        "constexpr u128 Make(std::uint64_t high, std::uint64_t low) { return (u128{high} << 64) | low; }\n"
        "}  // namespace\n\n");
    Big ln2;
    mpfr_const_log2(*ln2, MPFR_RNDN);

    for (const int step : {64, 4096}) {
        std::printf("const u128 %s[64] = {\n", step == 64 ? "kExp2Coarse" : "kExp2Fine");
        for (int j = 0; j < 64; ++j) {
            Big v;
            mpfr_set_si(*v, j, MPFR_RNDN);
            mpfr_div_si(*v, *v, step, MPFR_RNDN);
            mpfr_exp2(*v, *v, MPFR_RNDN);
            std::printf("    %s,\n", Wide(Scaled(*v, 127, 128)).c_str());
        }
        std::printf("};\n\n");
    }

    // ln2/4096 times 2^113 = ln2 times 2^101: the integer part and 64 bits more.
    {
        Big scaled, high, low;
        mpfr_mul_2si(*scaled, *ln2, 101, MPFR_RNDN);
        mpfr_floor(*high, *scaled);
        mpfr_sub(*low, *scaled, *high, MPFR_RNDN);
        mpfr_mul_2si(*low, *low, 64, MPFR_RNDN);
        mpfr_floor(*low, *low);
        std::printf("const u128 kLn2Over4096High = %s;\n", Wide(Scaled(*high, 0, 128)).c_str());
        std::printf("const std::uint64_t kLn2Over4096Low = 0x%su;\n", Scaled(*low, 0, 64).c_str());
        Big inverse;
        mpfr_ui_div(*inverse, 1, *ln2, MPFR_RNDN);
        std::printf("const std::int64_t kInverseLn2Over4096 = 0x%s;\n", Scaled(*inverse, 62, 64).c_str());
        std::printf("const u128 kLn2 = %s;\n\n", Wide(Scaled(*ln2, 127, 128)).c_str());
    }

    // -ln(c) of the short reciprocals.
    const auto step = [](long reciprocal, int scale) {
        Big c;
        mpfr_set_si(*c, reciprocal, MPFR_RNDN);
        mpfr_div_2si(*c, *c, scale, MPFR_RNDN);
        mpfr_log(*c, *c, MPFR_RNDN);
        mpfr_neg(*c, *c, MPFR_RNDN);
        return "{" + std::to_string(reciprocal) + "u, static_cast<i128>(" + Wide(Scaled(*c, 127, 128)) + ")}";
    };
    const auto roundedQuotient = [](long n, long d) { return (2 * n + d) / (2 * d); };
    std::printf("const LnStep kLnCoarse[kLnCoarseLast - kLnCoarseFirst + 1] = {\n");
    for (long i = numeric::detail::kLnCoarseFirst; i <= numeric::detail::kLnCoarseLast; ++i)
        std::printf("    %s,\n", step(roundedQuotient(1L << 24, i), 16).c_str());
    std::printf("};\n\nconst LnStep kLnFine[2 * kLnFineLimit + 1] = {\n");
    for (long i = -numeric::detail::kLnFineLimit; i <= numeric::detail::kLnFineLimit; ++i)
        std::printf("    %s,\n", step(roundedQuotient(1L << 38, (1L << 14) + i), 24).c_str());
    std::printf("};\n\n}  // namespace numeric::detail\n");
}

// ---- hard cases ----

using numeric_test::Random;  // the same cases on every run

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// log2 of how far f(x) lies from the nearest rounding boundary of the
// extended format (a halfway point between two of its values, subnormals
// included), relative to f(x); computed at 400 bits.
double Closeness(MpfrFunction f, ExtendedBits x)
{
    MPFR_DECL_INIT(arg, 64);
    numeric::detail::SetMpfr(arg, x);
    Big v(400), units(400), frac(400);
    f(*v, arg, MPFR_RNDN);
    if (mpfr_zero_p(*v) || !mpfr_number_p(*v))
        return 0;
    // v = 0.1b... 2^E lies in [2^(E-1), 2^E): its last place is 2^(E-64),
    // or the subnormals' 2^-16445.
    const long last = std::max<long>(mpfr_get_exp(*v) - 64, -16445);
    mpfr_abs(*units, *v, MPFR_RNDN);
    mpfr_mul_2si(*units, *units, -last, MPFR_RNDN);  // exact
    mpfr_frac(*frac, *units, MPFR_RNDN);
    mpfr_sub_d(*frac, *frac, 0.5, MPFR_RNDN);
    mpfr_abs(*frac, *frac, MPFR_RNDN);
    mpfr_div(*frac, *frac, *units, MPFR_RNDN);  // relative to the value
    if (mpfr_zero_p(*frac))
        return -1000;
    mpfr_log2(*frac, *frac, MPFR_RNDN);
    return mpfr_get_d(*frac, MPFR_RNDN);
}

// f(x) correctly rounded to the extended format: MPFR at 64 bits in the
// extended exponent range, gradual underflow by mpfr_subnormalize.
ExtendedBits Rounded(MpfrFunction f, ExtendedBits x)
{
    MPFR_DECL_INIT(arg, 64);
    MPFR_DECL_INIT(r, 64);
    numeric::detail::SetMpfr(arg, x);
    const numeric::detail::ExtendedExponentRange range;
    const int inexact = f(r, arg, MPFR_RNDN);
    mpfr_subnormalize(r, inexact, MPFR_RNDN);
    return numeric::detail::GetMpfr(r);
}

// Cases kept lie within 2^-94 of a boundary: well inside the fast path's
// rounding test (2^-92) with its error (below 2^-98) added.
constexpr double kKeep = -(numeric::detail::kApproximationBound + 2);

struct HardCase {
    bool exp;
    ExtendedBits argument;
    std::string family;
};

void Print(const HardCase& c)
{
    const MpfrFunction f = c.exp ? mpfr_exp : mpfr_log;
    const ExtendedBits r = Rounded(f, c.argument);
    const auto bits = [](const ExtendedBits& b) {
        char text[64];
        std::snprintf(text, sizeof text, "{%s, 0x%04X, 0x%016" PRIX64 "u}", b.negative ? "true" : "false",
                      b.biasedExponent, b.significand);
        return std::string(text);
    };
    std::printf("    {%s, %s, %s, \"%s\"},  // 2^%.1f\n", c.exp ? "Exp" : "Ln", bits(c.argument).c_str(),
                bits(r).c_str(), c.family.c_str(), Closeness(f, c.argument));
}

// Keeps x if f(x) is close enough to a boundary.
bool Keep(std::vector<HardCase>& cases, bool exp, ExtendedBits x, const char* family)
{
    if (Closeness(exp ? mpfr_exp : mpfr_log, x) > kKeep)
        return false;
    cases.push_back({exp, x, family});
    return true;
}

ExtendedBits FromMpfr(mpfr_ptr v)
{
    const numeric::detail::ExtendedExponentRange range;
    MPFR_DECL_INIT(r, 64);
    const int inexact = mpfr_set(r, v, MPFR_RNDN);
    mpfr_subnormalize(r, inexact, MPFR_RNDN);
    return numeric::detail::GetMpfr(r);
}

// Whether the fast path leaves x to MPFR.
bool Undecided(bool exp, ExtendedBits x)
{
    const auto a = exp ? numeric::detail::ExpApproximation(x) : numeric::detail::LnApproximation(x);
    unsigned faults = 0;
    return a && !numeric::detail::RoundIfDecided(*a, faults);
}

void HardCases()
{
    std::vector<HardCase> cases;
    // exp of an odd multiple of half the last place above 1, 2^-64, or below
    // it, 2^-65: 1 + x lies on a halfway point, x^2/2 away from it.
    for (const std::uint64_t k : {0u, 1u, 5u, 12345u, 65537u}) {
        for (const bool negative : {false, true}) {
            Big x;
            mpfr_set_ui(*x, 2 * k + 1, MPFR_RNDN);
            mpfr_mul_2si(*x, *x, negative ? -65 : -64, MPFR_RNDN);
            if (negative)
                mpfr_neg(*x, *x, MPFR_RNDN);
            Keep(cases, true, FromMpfr(*x), negative ? "exp just below 1" : "exp just above 1");
        }
    }
    // ln(1 + k 2^-63) and ln(1 - k 2^-64) whose second term, k^2 2^-127 or
    // k^2 2^-129, is half a last place: k = 2^t o with o odd in [2^t, 2^(t+1))
    // above 1, in [2^(t-1), 2^t) below.
    for (int t = 1; t <= 7; t += 2) {
        for (const bool below : {false, true}) {
            const std::uint64_t o = (std::uint64_t{1} << (below ? t - 1 : t)) | 1;
            Big x;
            mpfr_set_ui(*x, o << t, MPFR_RNDN);
            mpfr_mul_2si(*x, *x, below ? -64 : -63, MPFR_RNDN);
            if (below)
                mpfr_ui_sub(*x, 1, *x, MPFR_RNDN);
            else
                mpfr_add_ui(*x, *x, 1, MPFR_RNDN);
            Keep(cases, false, FromMpfr(*x), below ? "ln just below 1" : "ln just above 1");
        }
    }
    // ln of large and small x: a halfway point y between two extended values
    // around +-11000, x = exp(y) rounded; ln x then lies within 2^-64 of y,
    // which is a fraction 2^-13 of the last place there: one x in 2^18 or so
    // falls within the bound.
    {
        Random random(2026);
        int found = 0;
        for (long tries = 0; found < 4 && tries < 20000000; ++tries) {
            Big y;
            const bool negative = (random.Next() & 1) != 0;
            // y in [2^13, 11355) or (-11355, -2^13]: its last place is 2^-50.
            const std::uint64_t units = (std::uint64_t{1} << 63) | (random.Next() >> 1);
            mpfr_set_uj_2exp(*y, units, -50, MPFR_RNDN);
            if (mpfr_cmp_ui(*y, 11355) >= 0)
                continue;
            mpfr_add_d(*y, *y, std::ldexp(1.0, -51), MPFR_RNDN);  // the halfway point
            if (negative)
                mpfr_neg(*y, *y, MPFR_RNDN);
            MPFR_DECL_INIT(x, 64);
            mpfr_exp(x, *y, MPFR_RNDN);
            const ExtendedBits bits = FromMpfr(x);
            if (Keep(cases, false, bits, negative ? "ln of a small x" : "ln of a large x"))
                ++found;
        }
    }
    // exp over its range, ln near 1 and exp near the overflow and the
    // subnormal thresholds: random arguments, the fast path's verdict as a
    // sieve, MPFR's as the judge.
    struct Search {
        bool exp;
        double low;
        double high;
        int count;
        const char* family;
    };
    const Search searches[] = {
        {true, -11000.0, 11000.0, 3, "exp"},
        {true, 11355.0, 11356.5, 1, "exp near the overflow threshold"},
        {true, -11355.1, -11354.9, 1, "exp near the smallest normal"},
        {false, 0.5, 2.0, 2, "ln"},
    };
    Random random(17);
    for (const Search& s : searches) {
        int found = 0;
        while (found < s.count) {
            const double unit = static_cast<double>(random.Next() >> 11) * 0x1p-53;
            // Every bit of a 64-bit significand: the low ones from more random bits.
            SoftExtended x = SoftExtended(s.low + (s.high - s.low) * unit);
            ExtendedBits bits = BitsOf(x);
            bits.significand ^= random.Next() >> 53;
            if (!Undecided(s.exp, bits))
                continue;
            if (Keep(cases, s.exp, bits, s.family))
                ++found;
        }
    }

    std::printf(
        "// Made by tests/numeric/exp_ln_data.cpp with MPFR; do not edit: run\n"
        "// `skycalc-exp-ln-data hard-cases > tests/numeric/exp_ln_hard_cases.inc` instead.\n"
        "// Arguments whose exp or ln lies within 2^-%d of a rounding boundary: the\n"
        "// function, the argument, the correctly rounded result, how it was found;\n"
        "// after each, log2 of its distance from the boundary, relative to the value.\n",
        numeric::detail::kApproximationBound + 2);
    for (const HardCase& c : cases)
        Print(c);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "tables") == 0) {
        Tables();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "hard-cases") == 0) {
        HardCases();
        return 0;
    }
    std::fprintf(stderr, "usage: %s tables|hard-cases\n", argv[0]);
    return 2;
}
