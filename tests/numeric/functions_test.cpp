// Exp and Ln, correctly rounded on both paths, and the fault checks the model
// relies on: Store, CheckFpuFaults, FpuFlagsGuard.
#include "numeric/errors.h"
#include "numeric/extended.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"
#include "operands.h"
#include "outcome.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace numeric_test {
namespace {

using numeric::Extended;
using numeric::Exp;
using numeric::Ln;

// f at 256 bits, then rounded once to the extended format: the correctly
// rounded value (a double rounding would need the 256-bit value within 2^-190
// of a halfway point).
Outcome Reference(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), const ExtendedBits& a)
{
    mpfr_t x, wide;
    mpfr_init2(x, 64);
    mpfr_init2(wide, 256);
    numeric::detail::SetMpfr(x, a);
    f(wide, x, MPFR_RNDN);
    const Outcome o = Mpfr([&](mpfr_ptr out) { return mpfr_set(out, wide, MPFR_RNDN); });
    mpfr_clear(x);
    mpfr_clear(wide);
    return o;
}

TEST(ExpLn, CorrectlyRoundedOverTheirWholeDomain)
{
    Random r(11);
    for (int k = 0; k < 20000; ++k) {
        // Exp: arguments from about -11400 (subnormal results) to 11357
        // (overflow), most of them small.
        ExtendedBits a = Operand(r);
        if (a.biasedExponent == 0x7FFF)
            continue;
        if (a.biasedExponent > 16383 + 13)
            a.biasedExponent = 16383 + r.Below(14);
        const Outcome expExpected = Reference(mpfr_exp, a);
        ASSERT_EQ(Soft([&] { return Exp(SoftFromBits(a)); }), expExpected) << "exp " << Show(a);

        // Ln: every positive value, subnormals included.
        ExtendedBits b = Operand(r);
        b.negative = false;
        if (b.biasedExponent == 0x7FFF || b.significand == 0)
            continue;
        ASSERT_EQ(Soft([&] { return Ln(SoftFromBits(b)); }), Reference(mpfr_log, b)) << "ln " << Show(b);
    }
}

TEST(ExpLn, BothPathsGiveTheSameBits)
{
    Random r(12);
    for (int k = 0; k < 2000; ++k) {
        ExtendedBits a = Operand(r);
        if (a.biasedExponent > 16383 + 13 && a.biasedExponent != 0x7FFF)
            a.biasedExponent = 16383 + r.Below(14);
        const Extended x = numeric::ExtendedFromBits(a);
        numeric::ClearFpuFaults();
        ASSERT_EQ(numeric::BitsOf(Exp(x)), BitsOf(Exp(SoftFromBits(a)))) << Show(a);
        ASSERT_EQ(numeric::BitsOf(Ln(x)), BitsOf(Ln(SoftFromBits(a)))) << Show(a);
    }
    numeric::ClearFpuFaults();
}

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
// logl on the x87 unit.
TEST(ExpLn, SpecialArgumentsAndFaults)
{
    const ExtendedBits plusInf{false, 0x7FFF, kTop};
    const ExtendedBits minusInf{true, 0x7FFF, kTop};
    const ExtendedBits defaultNaN{true, 0x7FFF, 0xC000000000000000u};
    const ExtendedBits quietNaN{false, 0x7FFF, 0xC000000000000042u};
    const struct {
        const char* what;
        SoftExtended (*f)(SoftExtended);
        ExtendedBits argument;
        ExtendedBits result;
        unsigned faults;
    } cases[] = {
        {"exp +inf", numeric::Exp, plusInf, plusInf, 0},
        {"exp -inf", numeric::Exp, minusInf, {false, 0, 0}, 0},
        {"exp NaN", numeric::Exp, quietNaN, quietNaN, 0},
        {"exp 11357: overflow", numeric::Exp, BitsOf(SoftExtended(11357)), plusInf, kSoftOverflow},
        {"exp 11356: finite", numeric::Exp, BitsOf(SoftExtended(11356)), BitsOf(Exp(SoftExtended(11356))), 0},
        {"exp -11400: subnormal, silent", numeric::Exp, BitsOf(SoftExtended(-11400)),
         BitsOf(Exp(SoftExtended(-11400))), 0},
        {"exp -12000: zero, silent", numeric::Exp, BitsOf(SoftExtended(-12000)), {false, 0, 0}, 0},
        {"ln 0", numeric::Ln, {false, 0, 0}, minusInf, kSoftZeroDivide},
        {"ln -0", numeric::Ln, {true, 0, 0}, minusInf, kSoftZeroDivide},
        {"ln -1", numeric::Ln, BitsOf(SoftExtended(-1)), defaultNaN, kSoftInvalid},
        {"ln -inf", numeric::Ln, minusInf, defaultNaN, kSoftInvalid},
        {"ln +inf", numeric::Ln, plusInf, plusInf, 0},
        {"ln NaN", numeric::Ln, quietNaN, quietNaN, 0},
        {"ln of the smallest subnormal", numeric::Ln, numeric::kSmallestSubnormalBits,
         BitsOf(SoftExtended(-16445) * Ln(SoftExtended(2))), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Soft([&] { return c.f(SoftFromBits(c.argument)); }), Of(c.result, c.faults)) << c.what;
    EXPECT_NE(Show(BitsOf(Exp(SoftExtended(-11400)))).substr(0, 5), "+0000:0");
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
    numeric::ClearFpuFaults();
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
    EXPECT_NO_THROW(numeric::CheckFpuFaults());  // cleared by the check
    Keep(Opaque(one) / zero);
    Keep(Opaque(big) * big);
    EXPECT_THROW(numeric::CheckFpuFaults(), numeric::EZeroDivide);
    numeric::ClearFpuFaults();
    Keep(Opaque(one) / zero);
    numeric::ClearFpuFaults();
    EXPECT_NO_THROW(numeric::CheckFpuFaults());
}

TEST(Faults, GuardKeepsFaultsOnEitherSide)
{
    const Extended zero = Opaque(0);
    numeric::ClearFpuFaults();
    Keep(Extended(1) / zero);
    {
        const numeric::FpuFlagsGuard guard;
        numeric::ClearFpuFaults();
        Keep(Opaque(zero) / zero);  // someone else's fault, gone with the guard
    }
    EXPECT_THROW(numeric::CheckFpuFaults(), numeric::EZeroDivide);
    {
        const numeric::FpuFlagsGuard guard;
        Keep(Opaque(zero) / zero);
    }
    EXPECT_NO_THROW(numeric::CheckFpuFaults());
}

// The number text's own arithmetic leaves the model's faults alone.
TEST(Faults, NumberTextKeepsTheFlags)
{
    numeric::ClearFpuFaults();
    for (const char* text : {"1e-5000", "1e4000", "0.1", "123456789012345678901234567890"})
        static_cast<void>(numeric::FloatToStr(numeric::StrToFloat(text, '.'), '.'));
    static_cast<void>(numeric::ShortestText(numeric::StrToFloat("1e-4940", '.')));
    EXPECT_NO_THROW(numeric::CheckFpuFaults());
}

}  // namespace
}  // namespace numeric_test
