// Exp and Ln against MPFR's correct rounding: the fast path's error bound,
// random arguments over the whole range and around its thresholds, and hard
// cases whose results only MPFR can decide.
//
// The number of random arguments is SKYCALC_EXP_LN_RANDOM_ARGUMENTS, from the
// environment or else the build's default (ten million natively, fewer in
// the sanitizer, software and cross builds); SKYCALC_EXP_LN_SEED changes the
// arguments, so that long runs can be split.
#include "exp_ln_reference.h"
#include "numeric/exp_ln.h"
#include "numeric/mpfr_glue.h"
#include "operands.h"
#include "numeric/numtext.h"
#include "outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace numeric_test {
namespace {

using numeric::ElementaryFunction;
using numeric::detail::Approximation;
constexpr ElementaryFunction kExp = ElementaryFunction::Exp;
constexpr ElementaryFunction kLn = ElementaryFunction::Ln;

std::uint64_t Setting(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Each of the four random tests takes a quarter of the arguments.
std::uint64_t RandomArguments()
{
    return Setting("SKYCALC_EXP_LN_RANDOM_ARGUMENTS", SKYCALC_EXP_LN_RANDOM_ARGUMENTS) / 4;
}

// Each test's own sequence; another seed gives other sequences, none shared.
Random Seeded(std::uint64_t stream)
{
    return Random(0x9E3779B97F4A7C15u * (Setting("SKYCALC_EXP_LN_SEED", 1) * 16 + stream));
}

// A value with a random 64-bit significand in [2^e, 2^(e+1)).
ExtendedBits InBinade(Random& r, int e, bool negative)
{
    return {negative, static_cast<unsigned>(kExtendedBias + e), kTop | r.Next()};
}

// Around a threshold: its nearest extended value, or that value moved by a
// random fraction of itself from 2^-1 down to below its last place.
ExtendedBits Near(Random& r, const char* threshold)
{
    const SoftExtended t = SoftFromBits(numeric::BitsOf(numeric::StrToFloat(threshold, '.')));
    if (r.Below(8) == 0)
        return BitsOf(t);
    const SoftExtended fraction = SoftFromBits(InBinade(r, -2 - static_cast<int>(r.Below(68)), (r.Next() & 1) != 0));
    return BitsOf(t + t * fraction);
}

// Both kinds of the extended type give MPFR's result and faults.
void ExpectCorrectlyRounded(ElementaryFunction f, const ExtendedBits& x)
{
    const Outcome expected = Reference(f, x);
    ASSERT_EQ(SoftOutcome(f, x), expected) << Name(f) << Show(x);
#if SKYCALC_NATIVE_EXTENDED
    ASSERT_EQ(X87Outcome(f, x), expected) << Name(f) << Show(x) << " (x87)";
#endif
}

// The fast path's error is below 2^-98 of the exact value wherever it
// decides, as its analysis says: the difference taken at 400 bits. A table
// entry or a step of the evaluation gone wrong shows here even where the
// result still happens to round right.
TEST(ExpLnApproximation, ErrorBelowItsBound)
{
    Random r = Seeded(1);
    MPFR_DECL_INIT(exact, 400);
    MPFR_DECL_INIT(approximate, 400);
    MPFR_DECL_INIT(low, 64);
    MPFR_DECL_INIT(arg, 64);
    // As many as one random test's, at most 200 000: MPFR at 400 bits is slow.
    const std::uint64_t count = std::min<std::uint64_t>(RandomArguments(), 200000);
    for (std::uint64_t k = 0; k < count; ++k) {
        const bool exp = (k & 1) == 0;
        // exp: every binade from 2^-66 to 2^13, both signs; ln: every positive
        // finite value, subnormals and values next to 1 included.
        ExtendedBits x = exp ? InBinade(r, -66 + static_cast<int>(r.Below(80)), (r.Next() & 1) != 0) : Operand(r);
        if (!exp) {
            x.negative = false;
            if (r.Below(4) == 0)
                x = {false, kExtendedBias - r.Below(2), kTop | (r.Next() >> r.Below(64))};
        }
        const std::optional<Approximation> a =
            exp ? numeric::detail::ExpApproximation(x) : numeric::detail::LnApproximation(x);
        if (!a)
            continue;
        numeric::detail::SetMpfr(arg, x);
        static_cast<void>(exp ? mpfr_exp(exact, arg, MPFR_RNDN) : mpfr_log(exact, arg, MPFR_RNDN));
        mpfr_set_uj_2exp(approximate, static_cast<std::uint64_t>(a->significand >> 64), a->exponent - 63, MPFR_RNDN);
        mpfr_set_uj_2exp(low, static_cast<std::uint64_t>(a->significand), a->exponent - 127, MPFR_RNDN);
        mpfr_add(approximate, approximate, low, MPFR_RNDN);  // exact at 400 bits
        if (a->negative)
            mpfr_neg(approximate, approximate, MPFR_RNDN);
        mpfr_sub(approximate, approximate, exact, MPFR_RNDN);
        mpfr_div(approximate, approximate, exact, MPFR_RNDN);
        mpfr_abs(approximate, approximate, MPFR_RNDN);
        ASSERT_TRUE(mpfr_zero_p(approximate) || mpfr_get_exp(approximate) <= -98)
            << (exp ? "exp " : "ln ") << Show(x) << ": error 2^" << mpfr_get_exp(approximate);
    }
}

TEST(ExpLnRandom, ExpOverItsWholeRange)
{
    Random r = Seeded(2);
    for (std::uint64_t k = RandomArguments(); k > 0; --k) {
        ExtendedBits x;
        switch (r.Below(4)) {
        case 0:  // any binade from 2^-70 to 2^15: the ones, the tiny, the overflows
            x = InBinade(r, -70 + static_cast<int>(r.Below(86)), (r.Next() & 1) != 0);
            break;
        case 1:  // any value, subnormals included
            x = Operand(r);
            if (x.biasedExponent == kExtendedMaxBiased)
                continue;
            break;
        default:  // uniform between the underflow to zero and the overflow
            x = BitsOf(SoftExtended(static_cast<std::int64_t>(r.Next() % 22760u) - 11400) +
                       SoftFromBits(InBinade(r, -1, false)));
        }
        ExpectCorrectlyRounded(kExp, x);
    }
}

TEST(ExpLnRandom, ExpAroundItsThresholds)
{
    // ln of: 2^16384 (overflow), 2^-16382 (the smallest normal), 2^-16445 and
    // 2^-16446 (the smallest subnormal and half of it, below which the result
    // is zero); 12000 and 2^-66, where the fast path's range ends.
    const char* thresholds[] = {"11356.5234062941439494919310779707648913489942",
                                "-11355.1371119330240588730966137278485382128432",
                                "-11398.8053843083006133663822373797136620015997",
                                "-11399.4985314888605586757994695011718385696752",
                                "12000",
                                "-12000",
                                "1.35525271560688054250931600108742713928222656E-20"};
    Random r = Seeded(3);
    for (std::uint64_t k = RandomArguments(); k > 0; --k) {
        const std::size_t which = r.Below(std::size(thresholds));
        ExtendedBits x = Near(r, thresholds[which]);
        if (which == std::size(thresholds) - 1 && (r.Next() & 1) != 0)
            x.negative = !x.negative;  // -2^-66 too
        ExpectCorrectlyRounded(kExp, x);
    }
}

TEST(ExpLnRandom, LnOverItsWholeRange)
{
    Random r = Seeded(4);
    for (std::uint64_t k = RandomArguments(); k > 0; --k) {
        ExtendedBits x = Operand(r);  // every binade, subnormals, zeros, infinities
        if (x.biasedExponent == kExtendedMaxBiased && (x.significand << 1) != 0)
            continue;  // NaNs: SpecialArgumentsAndFaults
        if (r.Below(8) != 0)
            x.negative = false;
        ExpectCorrectlyRounded(kLn, x);
    }
}

TEST(ExpLnRandom, LnAroundOneAndTheTableEdges)
{
    Random r = Seeded(5);
    for (std::uint64_t k = RandomArguments(); k > 0; --k) {
        ExtendedBits x;
        switch (r.Below(3)) {
        case 0:  // 1 plus or minus anything down to its last place
            x = {false, kExtendedBias - r.Below(2), 0};
            x.significand =
                x.biasedExponent == kExtendedBias ? kTop | (r.Next() >> r.Below(64)) : ~(r.Next() >> (1 + r.Below(63)));
            break;
        case 1:  // next to a power of two, where k changes
            x = {false, 1 + r.Below(0x7FFE),
                 r.Below(2) == 0 ? kTop + r.Below(1024) : ~std::uint64_t{0} - r.Below(1024)};
            break;
        default:  // next to sqrt2 and its half, where the range of y is cut
            x = {false, 16382u + r.Below(3), 0xB504F333F9DE6485u + r.Below(2048) - 1024};
        }
        ExpectCorrectlyRounded(kLn, x);
    }
}

// Arguments whose exact result lies within 2^-94 of a rounding boundary,
// found once with MPFR (tests/numeric/exp_ln_data.cpp): each is left to MPFR,
// once per call, and rounds as MPFR rounds it now.
TEST(ExpLnHardCases, LeftToMpfrAndRoundedRight)
{
    constexpr ElementaryFunction Exp = kExp;
    constexpr ElementaryFunction Ln = kLn;
    const struct {
        ElementaryFunction f;
        ExtendedBits argument;
        ExtendedBits result;
        const char* family;
    } cases[] = {
#include "exp_ln_hard_cases.inc"
    };
    for (const auto& c : cases) {
        const std::uint64_t before = numeric::MpfrDecisions();
        ExpectCorrectlyRounded(c.f, c.argument);
        EXPECT_EQ(Reference(c.f, c.argument), Of(c.result, 0)) << Name(c.f) << Show(c.argument);
        const std::uint64_t calls = SKYCALC_NATIVE_EXTENDED ? 2 : 1;
        EXPECT_EQ(numeric::MpfrDecisions() - before, calls) << Name(c.f) << Show(c.argument) << " (" << c.family << ")";
    }
}

}  // namespace
}  // namespace numeric_test
