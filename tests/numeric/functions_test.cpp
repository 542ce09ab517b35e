// Exp and Ln, correctly rounded on both paths, and the fault checks the model
// relies on: Store, CheckModelFaults, ModelFaultsKept.
#include "numeric/errors.h"
#include "numeric/extended.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"
#include "exp_ln_reference.h"
#include "operands.h"
#include "outcome.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace numeric_test {
namespace {

using numeric::Exp;
using numeric::Extended;
using numeric::Ln;

TEST(ExpLn, KnownValues)
{
    const auto read = [](const char* text) { return numeric::BitsOf(numeric::StrToFloat(text, '.')); };
    const Extended one = 1;
    const Extended two = 2;
    const Extended ten = 10;
    EXPECT_EQ(numeric::BitsOf(Exp(one)), read("2.71828182845904523536028747135266249775724709369995957"));
    EXPECT_EQ(numeric::BitsOf(Exp(-one)), read("0.36787944117144232159552377016146086744581113103176784"));
    EXPECT_EQ(numeric::BitsOf(Ln(two)), read("0.69314718055994530941723212145817656807550013436025525"));
    EXPECT_EQ(numeric::BitsOf(Ln(ten)), read("2.30258509299404568401799145468436420760110148862877298"));
    // Exact cases: exp 0 = 1, ln 1 = +0.
    EXPECT_EQ(numeric::BitsOf(Exp(Extended(0))), numeric::BitsOf(one));
    EXPECT_EQ(numeric::BitsOf(Exp(-Extended(0))), numeric::BitsOf(one));
    EXPECT_EQ(numeric::BitsOf(Ln(one)), (ExtendedBits{false, 0, 0}));
    // A cube root the model takes as exp(ln(x) / 3).
    EXPECT_EQ(numeric::BitsOf(Exp(Ln(Extended(8)) * (Extended(1) / 3))), (ExtendedBits{false, 16384, kTop}));
}

// The special arguments: the results and faults of the C library's expl and
// logl on the x87 unit, on both kinds of the extended type. A result taken
// from MPFR (where no short exact form exists) is marked kFromMpfr.
TEST(ExpLn, SpecialArgumentsAndFaults)
{
    const ExtendedBits plusInf{false, kExtendedMaxBiased, kTop};
    const ExtendedBits minusInf{true, kExtendedMaxBiased, kTop};
    const ExtendedBits defaultNaN{true, kExtendedMaxBiased, 0xC000000000000000u};
    const ExtendedBits quietNaN{false, kExtendedMaxBiased, 0xC000000000000042u};
    const ExtendedBits signallingNaN{true, kExtendedMaxBiased, 0x8000000000000042u};
    const ExtendedBits kFromMpfr{false, kExtendedMaxBiased, 1};
    const auto exp = numeric::ElementaryFunction::Exp;
    const auto ln = numeric::ElementaryFunction::Ln;
    const struct {
        const char* what;
        numeric::ElementaryFunction f;
        ExtendedBits argument;
        ExtendedBits result;
        unsigned faults;
    } cases[] = {
        {"exp +inf", exp, plusInf, plusInf, 0},
        {"exp -inf", exp, minusInf, {false, 0, 0}, 0},
        {"exp NaN", exp, quietNaN, quietNaN, 0},
        {"exp signalling NaN: quiet, invalid",
         exp,
         signallingNaN,
         {true, kExtendedMaxBiased, 0xC000000000000042u},
         kFaultInvalid},
        {"exp 11357: overflow", exp, BitsOf(SoftExtended(11357)), plusInf, kFaultOverflow},
        {"exp 11356: finite", exp, BitsOf(SoftExtended(11356)), kFromMpfr, 0},
        {"exp -11399: subnormal, silent", exp, BitsOf(SoftExtended(-11399)), kFromMpfr, 0},
        {"exp -12000: zero, silent", exp, BitsOf(SoftExtended(-12000)), {false, 0, 0}, 0},
        {"exp of the smallest subnormal", exp, numeric::kSmallestSubnormalBits, BitsOf(SoftExtended(1)), 0},
        {"exp of an unnormal: read as the x87 unit reads it",
         exp,
         {false, kExtendedBias, 0x4000000000000000u},
         kFromMpfr,
         0},
        {"exp of a pseudo-infinity", exp, {false, kExtendedMaxBiased, 0}, plusInf, kFaultOverflow},
        {"ln 0", ln, {false, 0, 0}, minusInf, kFaultZeroDivide},
        {"ln -0", ln, {true, 0, 0}, minusInf, kFaultZeroDivide},
        {"ln -1", ln, BitsOf(SoftExtended(-1)), defaultNaN, kFaultInvalid},
        {"ln -inf", ln, minusInf, defaultNaN, kFaultInvalid},
        {"ln +inf", ln, plusInf, plusInf, 0},
        {"ln NaN", ln, quietNaN, quietNaN, 0},
        {"ln signalling NaN: quiet, invalid",
         ln,
         signallingNaN,
         {true, kExtendedMaxBiased, 0xC000000000000042u},
         kFaultInvalid},
        {"ln of an unnormal: invalid", ln, {false, kExtendedBias, 0x4000000000000000u}, defaultNaN, kFaultInvalid},
        {"ln of the smallest subnormal", ln, numeric::kSmallestSubnormalBits, kFromMpfr, 0},
        {"ln of the largest value", ln, numeric::kLargestBits, kFromMpfr, 0},
    };
    for (const auto& c : cases) {
        const Outcome expected = c.result == kFromMpfr ? Reference(c.f, c.argument) : Of(c.result, c.faults);
        if (c.result == kFromMpfr) {
            ASSERT_EQ(expected.faults, c.faults) << c.what;
        }
        EXPECT_EQ(SoftOutcome(c.f, c.argument), expected) << c.what;
#if SKYCALC_NATIVE_EXTENDED
        EXPECT_EQ(X87Outcome(c.f, c.argument), expected) << c.what << " (x87)";
#endif
    }
    // exp(-11399) is a subnormal, not zero.
    EXPECT_EQ(Reference(exp, BitsOf(SoftExtended(-11399))).exponent, 0u);
    EXPECT_NE(Reference(exp, BitsOf(SoftExtended(-11399))).bits, 0u);
}

// A value the compiler cannot see through, so that the operations on it are
// done when the test runs, faults included.
[[gnu::noinline]] Extended Opaque(Extended x)
{
    asm volatile("" : : "r"(&x) : "memory");
    return x;
}

// Keeps a result the test does not look at, so that it is computed.
[[gnu::noinline]] void Keep(Extended x) { asm volatile("" : : "r"(&x) : "memory"); }

// The active path's faults reach the model as its errors.
TEST(Faults, StoreRaisesTheErrorOfTheFirstFault)
{
    const Extended zero = Opaque(0);
    const Extended one = Opaque(1);
    const Extended huge = Opaque(1e300);
    numeric::ClearModelFaults();
    EXPECT_THROW(numeric::Store(one / zero), numeric::EZeroDivide);
    EXPECT_THROW(numeric::Store(zero / zero), numeric::EInvalidOp);
    EXPECT_THROW(numeric::Store(Ln(-one)), numeric::EInvalidOp);
    EXPECT_THROW(numeric::Store(Ln(zero)), numeric::EZeroDivide);
    EXPECT_THROW(numeric::Store(Exp(Extended(20000))), numeric::EOverflow);
    // Beyond a double's range but not the extended one: the store overflows.
    EXPECT_THROW(numeric::Store(huge * huge), numeric::EOverflow);
    EXPECT_EQ(numeric::Store((huge * huge) / huge), 1e300);
    // Underflow and inexact results pass silently.
    EXPECT_EQ(numeric::Store(Extended(1e-300) * 1e-300), 0.0);
    EXPECT_EQ(numeric::Store(Exp(Extended(-20000))), 0.0);
    EXPECT_EQ(numeric::Store(one / 3), 1.0 / 3.0);
    // Faults are sticky until checked, and an invalid operation is reported
    // before a division by zero and an overflow.
    const Extended big = Opaque(1e4000L);
    Keep(Opaque(big) * big);
    Keep(Opaque(one) / zero);
    Keep(Opaque(zero) / zero);
    EXPECT_THROW(numeric::Store(one), numeric::EInvalidOp);
    EXPECT_NO_THROW(numeric::CheckModelFaults());  // cleared by the check
    Keep(Opaque(one) / zero);
    Keep(Opaque(big) * big);
    EXPECT_THROW(numeric::CheckModelFaults(), numeric::EZeroDivide);
    numeric::ClearModelFaults();
    Keep(Opaque(one) / zero);
    numeric::ClearModelFaults();
    EXPECT_NO_THROW(numeric::CheckModelFaults());
}

TEST(Faults, GuardKeepsFaultsOnEitherSide)
{
    const Extended zero = Opaque(0);
    numeric::ClearModelFaults();
    Keep(Extended(1) / zero);
    {
        const numeric::ModelFaultsKept guard;
        numeric::ClearModelFaults();
        Keep(Opaque(zero) / zero);  // someone else's fault, gone with the guard
    }
    EXPECT_THROW(numeric::CheckModelFaults(), numeric::EZeroDivide);
    {
        const numeric::ModelFaultsKept guard;
        Keep(Opaque(zero) / zero);
    }
    EXPECT_NO_THROW(numeric::CheckModelFaults());
}

// The model's faults are those of its extended arithmetic, on both paths:
// arithmetic on doubles (the SSE unit's on x86-64, as the number text's)
// raises none, nor does a guard carry such a flag into the model's.
TEST(Faults, OnlyTheExtendedArithmeticRaisesThem)
{
    volatile double zero = 0;
    numeric::ClearModelFaults();
    [[maybe_unused]] volatile double result = 1.0 / zero;
    result = zero / zero;
    EXPECT_NO_THROW(numeric::CheckModelFaults());
    {
        const numeric::ModelFaultsKept guard;
        Keep(Opaque(0) / Opaque(0));
    }
    EXPECT_NO_THROW(numeric::CheckModelFaults());
    Keep(Opaque(1) / Opaque(0));
    result = 1.0 / zero;
    EXPECT_THROW(numeric::CheckModelFaults(), numeric::EZeroDivide);
}

// The number text's own arithmetic leaves the model's faults alone.
TEST(Faults, NumberTextKeepsTheFlags)
{
    numeric::ClearModelFaults();
    for (const char* text : {"1e-5000", "1e4000", "0.1", "123456789012345678901234567890"})
        static_cast<void>(numeric::FloatToStr(numeric::StrToFloat(text, '.'), '.'));
    static_cast<void>(numeric::ShortestText(numeric::StrToFloat("1e-4940", '.')));
    EXPECT_NO_THROW(numeric::CheckModelFaults());
}

}  // namespace
}  // namespace numeric_test
