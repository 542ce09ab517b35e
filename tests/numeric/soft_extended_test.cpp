// The software extended type, bit for bit: against the x87 unit on x86-64,
// against MPFR's correct rounding on every processor, and on a table of the
// cases that break integer floating point.
#include "numeric/extended.h"
#include "operands.h"
#include "outcome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace numeric_test {
namespace {

// Rounds of the random loops that have no MPFR in them. Slower or narrower tests take a half or a
// quarter of it, and each random test seeds its own generator with its own constant, so an extra
// draw in one leaves the operands of the others alone.
constexpr int kRandomPairs = 200000;
// MPFR is the slower reference (and the suite runs under qemu-user on arm64).
constexpr int kMpfrPairs = 60000;

// Takes the bits as they are, with no rounding, so an operand in a failure message can be pasted
// back as the same value.
SoftExtended S(const ExtendedBits& b) { return SoftFromBits(b); }

// One operator in the forms that are held against each other. The members are plain function
// pointers, so the table's lambdas must capture nothing; the native one exists only where there is
// an x87 unit, and each row must then have one initializer more.
struct BinaryOp {
    const char* name;
    SoftExtended (*soft)(SoftExtended, SoftExtended);
    // MPFR's own signature: the result is written through the first argument, and the returned int
    // tells on which side of the exact value it was rounded. Mpfr() needs that int.
    int (*mpfr)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
#if SKYCALC_TEST_X87
    long double (*native)(long double, long double);
#endif
};

#if SKYCALC_TEST_X87
// The comma belongs to the expansion, which is why the rows write "mpfr_add NATIVE(a + b)" with
// none before it. Without the x87 unit the macro leaves nothing behind, and the row ends after its
// third initializer. The expression must name its operands a and b, the lambda's parameters.
#define NATIVE(expression) , [](long double a, long double b) -> long double { return expression; }
#else
#define NATIVE(expression)
#endif

// The operands come by value, so += and /= change the lambda's own copy and return it, and can be
// compared with the same MPFR and x87 operation as + and /.
const BinaryOp kBinaryOps[] = {
    {"+", [](SoftExtended a, SoftExtended b) { return a + b; }, mpfr_add NATIVE(a + b)},
    {"-", [](SoftExtended a, SoftExtended b) { return a - b; }, mpfr_sub NATIVE(a - b)},
    {"*", [](SoftExtended a, SoftExtended b) { return a * b; }, mpfr_mul NATIVE(a* b)},
    {"/", [](SoftExtended a, SoftExtended b) { return a / b; }, mpfr_div NATIVE(a / b)},
    // The compound forms go through the same operations.
    {"+=", [](SoftExtended a, SoftExtended b) { return a += b; }, mpfr_add NATIVE(a + b)},
    {"/=", [](SoftExtended a, SoftExtended b) { return a /= b; }, mpfr_div NATIVE(a / b)},
};

// Infinities and NaNs share the top biased exponent, so one comparison excludes both; zeros and
// subnormals count as finite.
bool Finite(const ExtendedBits& b) { return b.biasedExponent != kExtendedMaxBiased; }

// Compares sign, exponent, significand and faults in one Outcome. A mismatch is counted and not
// fatal, so a broken operator shows several examples; the limit of ten is looked at only between
// operand pairs, so the last pair still goes through the whole operator table.
TEST(SoftExtended, ArithmeticIsCorrectlyRoundedAsMpfrRoundsIt)
{
    Random r(1);
    int failures = 0;
    for (int k = 0; k < kMpfrPairs && failures < 10; ++k) {
        const ExtendedBits a = Operand(r);
        const ExtendedBits b = Partner(r, a);
        // An MPFR NaN carries no payload, so there would be no bits to hold the software type's
        // NaN against. Infinite and NaN operands are left to the x87 comparison and to the table
        // of cases.
        if (!Finite(a) || !Finite(b))
            continue;
        for (const BinaryOp& op : kBinaryOps) {
            // MPFR's quotient by zero is an infinity or a NaN without a fault
            // for 0/0; both are in the table below.
            if (op.mpfr == mpfr_div && b.significand == 0)
                continue;
            // The lambda hands back MPFR's ternary value, not just a status. Mpfr() passes it to
            // mpfr_check_range and mpfr_subnormalize, which need to know whether the 64-bit result
            // lies above or below the exact one; without it a subnormal result could be rounded
            // twice and miss the correct value by one place.
            const Outcome expected = Mpfr([&](mpfr_ptr out) {
                MpfrExtended x, y;
                numeric::detail::SetMpfr(x.get(), a);
                numeric::detail::SetMpfr(y.get(), b);
                return op.mpfr(out, x.get(), y.get(), MPFR_RNDN);
            });
            // Soft() clears the fault word before it calls the lambda, so what one operator raised
            // cannot be counted against the next.
            const Outcome got = Soft([&] { return op.soft(S(a), S(b)); });
            if (got != expected) {
                ++failures;
                ADD_FAILURE() << Show(a) << ' ' << op.name << ' ' << Show(b) << ": " << got << ", MPFR " << expected;
            }
        }
    }
}

// A single operand needs no partner, and the first mismatch ends the test, as there is only one
// operation to report on.
TEST(SoftExtended, SquareRootIsCorrectlyRounded)
{
    Random r(2);
    for (int k = 0; k < kMpfrPairs / 2; ++k) {
        ExtendedBits a = Operand(r);
        // A negative operand would give the NaN of an invalid operation, which MPFR cannot match
        // bit for bit. The roots of -0 and -1 are in the table of cases.
        a.negative = false;
        if (!Finite(a))
            continue;
        const Outcome expected = Mpfr([&](mpfr_ptr out) {
            MpfrExtended x;
            numeric::detail::SetMpfr(x.get(), a);
            return mpfr_sqrt(out, x.get(), MPFR_RNDN);
        });
        ASSERT_EQ(Soft([&] { return Sqrt(S(a)); }), expected) << Show(a);
    }
}

#if SKYCALC_TEST_X87

// Unlike the MPFR test this one keeps infinities, NaNs and divisors of zero: the x87 unit defines
// the bits and the faults for those too, down to which NaN's payload survives.
TEST(SoftExtended, BinaryOperationsGiveTheX87Bits)
{
    Random r(3);
    int failures = 0;
    for (int k = 0; k < kRandomPairs && failures < 10; ++k) {
        const ExtendedBits a = Operand(r);
        const ExtendedBits b = Partner(r, a);
        // Volatile, so that the operation runs on the processor each time. A result folded by the
        // compiler would raise no flag, and Native() would read no faults. The operands are also
        // converted here, before Native() clears the flags, so that only the operation itself is
        // measured.
        volatile long double x = X87(a);
        volatile long double y = X87(b);
        for (const BinaryOp& op : kBinaryOps) {
            const Outcome expected = Native([&] { return op.native(x, y); });
            const Outcome got = Soft([&] { return op.soft(S(a), S(b)); });
            if (got != expected) {
                ++failures;
                ADD_FAILURE() << Show(a) << ' ' << op.name << ' ' << Show(b) << ": " << got << ", x87 " << expected;
            }
        }
    }
}

// Faults matter as much as the truth value: with a quiet NaN the ordering comparisons raise
// invalid, while == and != do so only for a signalling one. An implementation that sends all six
// through one helper would fail here.
TEST(SoftExtended, ComparisonsGiveTheX87ResultsAndFaults)
{
    Random r(4);
    for (int k = 0; k < kRandomPairs / 2; ++k) {
        const ExtendedBits a = Operand(r);
        ExtendedBits b = Partner(r, a);
        if (r.Below(8) == 0)
            b = a;  // equal operands, NaNs included
        // A zero of the sign opposite to a's, replacing the copy made just above if both are
        // drawn. When a is itself a zero, this is the pair +0 and -0, which must compare equal
        // although the bits differ.
        if (r.Below(16) == 0)
            b = {!a.negative, 0, 0};
        volatile long double x = X87(a);
        volatile long double y = X87(b);
        // Built outside the measured lambdas, so that the faults recorded are those of the
        // comparison alone.
        const SoftExtended p = S(a);
        const SoftExtended q = S(b);
        ASSERT_EQ(Soft([&] { return p == q; }), Native([&] { return x == y; })) << Show(a) << " == " << Show(b);
        ASSERT_EQ(Soft([&] { return p != q; }), Native([&] { return x != y; })) << Show(a) << " != " << Show(b);
        ASSERT_EQ(Soft([&] { return p < q; }), Native([&] { return x < y; })) << Show(a) << " < " << Show(b);
        ASSERT_EQ(Soft([&] { return p <= q; }), Native([&] { return x <= y; })) << Show(a) << " <= " << Show(b);
        ASSERT_EQ(Soft([&] { return p > q; }), Native([&] { return x > y; })) << Show(a) << " > " << Show(b);
        ASSERT_EQ(Soft([&] { return p >= q; }), Native([&] { return x >= y; })) << Show(a) << " >= " << Show(b);
    }
}

// The operand stays volatile for the native side and is built once for the software side.
// Infinities and NaNs are not filtered out, so the conversions below also meet values that their
// target cannot hold.
TEST(SoftExtended, UnaryOperationsAndConversionsGiveTheX87Bits)
{
    Random r(5);
    for (int k = 0; k < kRandomPairs; ++k) {
        const ExtendedBits a = Operand(r);
        volatile long double x = X87(a);
        const SoftExtended s = S(a);
        ASSERT_EQ(Soft([&] { return Sqrt(s); }), Native([&] { return sqrtl(x); })) << "sqrt " << Show(a);
        ASSERT_EQ(Soft([&] { return NearbyInt(s); }), Native([&] { return nearbyintl(x); })) << "nearbyint " << Show(a);
        // Only the sign changes, for a NaN as well, and no fault is raised even for a signalling
        // one. Writing it as 0 - s would fail on zeros and on NaNs.
        ASSERT_EQ(Soft([&] { return -s; }), Native([&] { return -x; })) << "minus " << Show(a);
        ASSERT_EQ(Soft([&] { return static_cast<double>(s); }), Native([&] { return static_cast<double>(x); }))
            << "double " << Show(a);
        // For a NaN or a value out of range the processor stores the lowest integer and raises
        // invalid. The software conversion must return the same number with the same fault, here
        // and for int below.
        ASSERT_EQ(Soft([&] { return static_cast<long long>(s); }), Native([&] { return static_cast<long long>(x); }))
            << "long long " << Show(a);
        ASSERT_EQ(Soft([&] { return static_cast<int>(s); }), Native([&] { return static_cast<int>(x); }))
            << "int " << Show(a);
    }
}

// Conversions into the extended type. Each of these sources fits in 64 significant bits, so no
// rounding is due; what can go wrong is the normalising shift, the sign, and the treatment of
// NaNs.
TEST(SoftExtended, ConversionsFromNumbersGiveTheX87Bits)
{
    Random r(6);
    for (int k = 0; k < kRandomPairs; ++k) {
        // Doubles of every kind: the bits of an extended operand's rounding
        // or plain random bits (NaNs and subnormals among them).
        std::uint64_t bits = r.Next();
        // Random bits alone seldom give a zero, an infinity or a subnormal double. Rounding an
        // extended operand, whose exponent range is far wider, reaches them through overflow and
        // underflow.
        if (r.Below(2) == 0) {
            const double d = static_cast<double>(static_cast<long double>(S(Operand(r))));
            std::memcpy(&bits, &d, sizeof bits);
        }
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        volatile double vd = d;
        ASSERT_EQ(Soft([&] { return SoftExtended(d); }), Native([&] { return static_cast<long double>(vd); }))
            << "from double " << bits;

        const auto ll = static_cast<long long>(r.Next() >> r.Below(64));
        const long long signedValue = (r.Next() & 1) ? ll : -ll;
        volatile long long vll = signedValue;
        ASSERT_EQ(Soft([&] { return SoftExtended(signedValue); }),
                  Native([&] { return static_cast<long double>(vll); }));
        // The shift by 0 to 63 spreads the values over all bit lengths. Unshifted, 255 words in
        // 256 would be 2^56 or more, and long normalising shifts would hardly be tried.
        const std::uint64_t u = r.Next() >> r.Below(64);
        volatile std::uint64_t vu = u;
        ASSERT_EQ(Soft([&] { return SoftExtended(u); }), Native([&] { return static_cast<long double>(vu); }));
        const int i = static_cast<int>(r.Next());
        volatile int vi = i;
        ASSERT_EQ(Soft([&] { return SoftExtended(i); }), Native([&] { return static_cast<long double>(vi); }));
    }
    // The long double literals: a bit copy.
    for (long double v : {0.1L, -3.107e-10L, 1e4000L, 3.6e-4951L, -0.0L}) {
        // 1e4000 lies far beyond a double's range and 3.6e-4951 reads as the smallest extended
        // subnormal, so a constructor that went through double would lose both; -0.0 checks that
        // the sign of a zero is kept.
        volatile long double vv = v;
        ASSERT_EQ(Soft([&] { return SoftExtended(v); }), Native([&] { return vv; }));
    }
}

// A binary128 value comes as two words: the high one has the sign, 15 exponent bits and the top 48
// fraction bits, the low one the other 64. The extended format keeps 63 fraction bits, that is
// those 48 and the top 15 of the low word, so the low word's last 49 bits are what gets rounded
// away.
TEST(SoftExtended, Binary128RoundsAsTheCompilersConversion)
{
    Random r(7);
    for (int k = 0; k < kRandomPairs / 4; ++k) {
        std::uint64_t high = r.Next();
        std::uint64_t low = r.Next();
        switch (r.Below(4)) {
        case 0:  // halfway and near-halfway fractions below the 64th bit
            // Clears the 49 dropped bits and sets the highest of them, bit 48, which is exactly
            // half a last place. The final 0 or 1 makes it a true tie, decided by the last kept
            // bit, or a hair more, which must round up.
            low = (low & ~((std::uint64_t{1} << 49) - 1)) | (std::uint64_t{1} << 48) | r.Below(2);
            break;
        case 1:  // near the extended subnormals and below them
            // Keeps the sign and the fraction and puts 0 to 89 in the exponent field. Both formats
            // have the same bias: fields from 1 up are small normal numbers in both, and field 0
            // is a subnormal, which has no implied leading one to add.
            high = (high & 0x8000FFFFFFFFFFFFu) | (static_cast<std::uint64_t>(r.Below(90)) << 48);
            break;
        case 2:  // all ones: a carry into the exponent
            // With a shift of up to 48 the 63 kept fraction bits are all ones and bit 48 is set,
            // so the value rounds up, a tie included since the last kept bit is odd. The
            // significand then wraps to its top bit alone and the exponent goes up by one, to
            // infinity from the largest finite exponent.
            high |= 0x0000FFFFFFFFFFFFu;
            low = ~std::uint64_t{0} << r.Below(60);
            break;
        default: break;
        }
        __float128 q;
        // The low word goes first because x86-64 is little-endian; FromBinary128 takes the high
        // word first.
        std::memcpy(&q, &low, 8);
        std::memcpy(reinterpret_cast<char*>(&q) + 8, &high, 8);
        volatile __float128 vq = q;
        const Outcome expected = Native([&] { return static_cast<long double>(vq); });
        const Outcome got = Soft([&] { return SoftExtended::FromBinary128(high, low); });
        // The compiler's conversion of a signalling NaN is quiet.
        if (((high >> 48) & kExtendedMaxBiased) == kExtendedMaxBiased && ((high << 16) | low) != 0)
            continue;
        ASSERT_EQ(got, expected) << std::hex << high << ' ' << low;
    }
}

#endif  // SKYCALC_TEST_X87

// The cases that break integer floating point, with the bits the x87 unit
// gives: the same on every processor.
struct Case {
    const char* what;
    // A function and not a finished value: Soft() must clear the faults, run the operation and
    // read the faults in that order. A value computed while the table is built would have lost its
    // faults by then.
    SoftExtended (*f)();
    ExtendedBits expected;
    unsigned faults;
};

// The extended format stores its leading bit, so this bit alone is the significand of every power
// of two: with exponent kExtendedBias it is 1, with kExtendedBias + 63 it is 2^63.
constexpr std::uint64_t kOne = kTop;
// The NaN that the x87 unit itself makes for an invalid operation: negative, quiet, with no
// further payload. Both the sign and the bits are part of the expected result.
constexpr ExtendedBits kDefaultNaN{true, kExtendedMaxBiased, 0xC000000000000000u};
constexpr ExtendedBits kPlusInf{false, kExtendedMaxBiased, kTop};
constexpr ExtendedBits kMinusInf{true, kExtendedMaxBiased, kTop};
constexpr ExtendedBits kLargest = numeric::kLargestBits;
SoftExtended Bits(bool n, unsigned e, std::uint64_t s) { return SoftExtended::FromBits(n, e, s); }
SoftExtended One() { return Bits(false, kExtendedBias, kOne); }

// The last place of 1 is 2^-63, so exponent kExtendedBias - 64 is half of it. Below 1 the spacing
// halves: there 2^-65 is the tie, and it goes back to 1 because the neighbour, all ones, is odd.
// (2^32+1)^2 is 2^64 + 2^33 + 1, 65 bits long; the final 1 is exactly half a place and is dropped
// to even, leaving 0x8000000100000000.
const Case kCases[] = {
    // Halves of the last place: to even.
    {"1 + half ulp", [] { return One() + Bits(false, kExtendedBias - 64, kOne); }, {false, kExtendedBias, kOne}, 0},
    {"1+ulp + half ulp",
     [] { return Bits(false, kExtendedBias, kOne | 1) + Bits(false, kExtendedBias - 64, kOne); },
     {false, kExtendedBias, kOne | 2},
     0},
    {"1 + half ulp + a hair",
     [] { return One() + Bits(false, kExtendedBias - 64, kOne | 1); },
     {false, kExtendedBias, kOne | 1},
     0},
    {"1 - quarter ulp", [] { return One() - Bits(false, kExtendedBias - 66, kOne); }, {false, kExtendedBias, kOne}, 0},
    {"1 - half ulp below",
     [] { return One() - Bits(false, kExtendedBias - 65, kOne); },
     {false, kExtendedBias, kOne},
     0},
    {"1 - 3/4 ulp below",
     [] { return One() - Bits(false, kExtendedBias - 65, kOne | (kOne >> 1)); },
     {false, 16382, ~std::uint64_t{0}},
     0},
    // Carries out of the significand.
    {"all ones + half ulp",
     [] { return Bits(false, kExtendedBias, ~std::uint64_t{0}) + Bits(false, kExtendedBias - 64, kOne); },
     {false, 16384, kOne},
     0},
    {"(2^32+1)^2, a tie",
     [] { return SoftExtended(4294967297ull) * SoftExtended(4294967297ull); },
     {false, kExtendedBias + 64, 0x8000000100000000u},
     0},
    {"(2^64-1)^2",
     [] { return SoftExtended(~std::uint64_t{0}) * SoftExtended(~std::uint64_t{0}); },
     {false, kExtendedBias + 127, ~std::uint64_t{0} - 1},
     0},
    {"1/3", [] { return One() / SoftExtended(3); }, {false, 16381, 0xAAAAAAAAAAAAAAABu}, 0},
    {"2/3", [] { return SoftExtended(2) / SoftExtended(3); }, {false, 16382, 0xAAAAAAAAAAAAAAABu}, 0},
    {"sqrt 2", [] { return Sqrt(SoftExtended(2)); }, {false, kExtendedBias, 0xB504F333F9DE6484u}, 0},
    {"sqrt 1/4", [] { return Sqrt(SoftExtended(0.25)); }, {false, 16382, kOne}, 0},
    // The overflow threshold.
    {"largest + half ulp", [] { return S(kLargest) + Bits(false, 0x7FFE - 64, kOne); }, kPlusInf, kFaultOverflow},
    {"largest + less than half ulp", [] { return S(kLargest) + Bits(false, 0x7FFE - 65, kOne); }, kLargest, 0},
    {"largest * 2", [] { return S(kLargest) * SoftExtended(2); }, kPlusInf, kFaultOverflow},
    {"-largest * 2", [] { return S(kLargest) * SoftExtended(-2); }, kMinusInf, kFaultOverflow},
    {"largest / 0.5", [] { return S(kLargest) / SoftExtended(0.5); }, kPlusInf, kFaultOverflow},
    // Gradual underflow, silent.
    {"smallest normal / 2", [] { return S(numeric::kSmallestNormalBits) / SoftExtended(2); }, {false, 0, kOne >> 1}, 0},
    {"smallest subnormal / 2", [] { return S(numeric::kSmallestSubnormalBits) / SoftExtended(2); }, {false, 0, 0}, 0},
    {"3 smallest subnormals / 2", [] { return Bits(false, 0, 3) / SoftExtended(2); }, {false, 0, 2}, 0},
    {"5 smallest subnormals / 2", [] { return Bits(false, 0, 5) / SoftExtended(2); }, {false, 0, 2}, 0},
    {"subnormal + subnormal into the normals",
     [] { return Bits(false, 0, kOne >> 1) + Bits(false, 0, kOne >> 1); },
     {false, 1, kOne},
     0},
    {"smallest normal - smallest subnormal",
     [] { return S(numeric::kSmallestNormalBits) - S(numeric::kSmallestSubnormalBits); },
     {false, 0, kOne - 1},
     0},
    {"tiny * tiny", [] { return Bits(false, 100, kOne) * Bits(false, 100, kOne); }, {false, 0, 0}, 0},
    {"a subnormal tie to even", [] { return Bits(false, 1, kOne | 1) * SoftExtended(0.5); }, {false, 0, kOne >> 1}, 0},
    {"rounding up to the smallest normal",
     [] { return Bits(false, 1, ~std::uint64_t{0}) * SoftExtended(0.5); },
     {false, 1, kOne},
     0},
    // Zeros' signs.
    {"-0 + -0", [] { return SoftExtended(-0.0) + SoftExtended(-0.0); }, {true, 0, 0}, 0},
    {"-0 - 0", [] { return SoftExtended(-0.0) - SoftExtended(0.0); }, {true, 0, 0}, 0},
    {"0 - 0", [] { return SoftExtended(0) - SoftExtended(0); }, {false, 0, 0}, 0},
    {"x - x", [] { return SoftExtended(-1.5) - SoftExtended(-1.5); }, {false, 0, 0}, 0},
    {"-1 * 0", [] { return SoftExtended(-1) * SoftExtended(0); }, {true, 0, 0}, 0},
    {"-0 / 5", [] { return SoftExtended(-0.0) / SoftExtended(5); }, {true, 0, 0}, 0},
    {"sqrt -0", [] { return Sqrt(SoftExtended(-0.0)); }, {true, 0, 0}, 0},
    {"nearbyint -0.5", [] { return NearbyInt(SoftExtended(-0.5)); }, {true, 0, 0}, 0},
    {"nearbyint 2.5", [] { return NearbyInt(SoftExtended(2.5)); }, {false, 16384, kOne}, 0},
    {"nearbyint 3.5", [] { return NearbyInt(SoftExtended(3.5)); }, {false, 16385, kOne}, 0},
    {"nearbyint -0.75", [] { return NearbyInt(SoftExtended(-0.75)); }, {true, kExtendedBias, kOne}, 0},
    // The three faults, and the NaN of an invalid operation.
    {"1 / 0", [] { return One() / SoftExtended(0); }, kPlusInf, kFaultZeroDivide},
    {"1 / -0", [] { return One() / SoftExtended(-0.0); }, kMinusInf, kFaultZeroDivide},
    {"0 / 0", [] { return SoftExtended(0) / SoftExtended(0); }, kDefaultNaN, kFaultInvalid},
    {"inf - inf", [] { return S(kPlusInf) - S(kPlusInf); }, kDefaultNaN, kFaultInvalid},
    {"inf * 0", [] { return S(kPlusInf) * SoftExtended(0); }, kDefaultNaN, kFaultInvalid},
    {"inf / inf", [] { return S(kPlusInf) / S(kMinusInf); }, kDefaultNaN, kFaultInvalid},
    {"sqrt -1", [] { return Sqrt(SoftExtended(-1)); }, kDefaultNaN, kFaultInvalid},
    {"inf + 1", [] { return S(kPlusInf) + One(); }, kPlusInf, 0},
    {"1 / inf", [] { return One() / S(kMinusInf); }, {true, 0, 0}, 0},
    // NaNs pass through quiet; a signalling one is invalid.
    {"quiet NaN + 1",
     [] { return Bits(false, kExtendedMaxBiased, 0xC000000000000123u) + One(); },
     {false, kExtendedMaxBiased, 0xC000000000000123u},
     0},
    {"signalling NaN * 1",
     [] { return Bits(false, kExtendedMaxBiased, 0x8000000000000123u) * One(); },
     {false, kExtendedMaxBiased, 0xC000000000000123u},
     kFaultInvalid},
    {"the larger NaN",
     [] {
         // The significands decide, without regard to sign or side: ...02 on the right beats ...01
         // on the left, and the result takes the winner's sign as well.
         return Bits(true, kExtendedMaxBiased, 0xC000000000000001u) /
                Bits(false, kExtendedMaxBiased, 0xC000000000000002u);
     },
     {false, kExtendedMaxBiased, 0xC000000000000002u},
     0},
    {"equal NaNs: the positive one",
     [] {
         // Only the signs differ, and the positive NaN is on the right. Returning the left operand
         // on a tie would give the negative one.
         return Bits(true, kExtendedMaxBiased, 0xC000000000000123u) -
                Bits(false, kExtendedMaxBiased, 0xC000000000000123u);
     },
     {false, kExtendedMaxBiased, 0xC000000000000123u},
     0},
    {"a quiet NaN before a signalling one",
     [] {
         // 0xA000000000000000 has bit 62 clear, so it is signalling. Made quiet before the choice
         // it would be 0xE000000000000000 and win as the larger; the expected result is the
         // operand that was quiet from the start, so the choice must come before the quieting.
         // Invalid is raised all the same.
         return Bits(false, kExtendedMaxBiased, 0xA000000000000000u) +
                Bits(true, kExtendedMaxBiased, 0xC000000000000001u);
     },
     {true, kExtendedMaxBiased, 0xC000000000000001u},
     kFaultInvalid},
    // Conversions from double: exact, subnormal doubles normalised.
    {"smallest double",
     [] { return SoftExtended(std::numeric_limits<double>::denorm_min()); },
     {false, kExtendedBias - 1074, kOne},
     0},
    {"0.1 as a double", [] { return SoftExtended(0.1); }, {false, 16379, 0xCCCCCCCCCCCCD000u}, 0},
    {"-2^63", [] { return SoftExtended(std::numeric_limits<long long>::min()); }, {true, kExtendedBias + 63, kOne}, 0},
    {"2^64 - 1", [] { return SoftExtended(~std::uint64_t{0}); }, {false, kExtendedBias + 63, ~std::uint64_t{0}}, 0},
};

// Needs neither the x87 unit nor MPFR, so every build runs it. A failing row does not stop the
// others, and its text says which it was.
TEST(SoftExtended, TheCasesThatBreakIntegerFloatingPoint)
{
    for (const Case& c : kCases)
        EXPECT_EQ(Soft(c.f), Of(c.expected, c.faults)) << c.what;
}

// Rounding to double at its own halfway and overflow points.
struct DoubleCase {
    const char* what;
    ExtendedBits value;
    // Bits rather than a double, because as doubles a NaN would not equal itself and -0 would
    // equal 0.
    std::uint64_t expected;
    unsigned faults;
};

// A double keeps 53 of the 64 bits, so 11 are dropped: 0x800 is its last place near 1 and 0x400
// half of it. 0x400 ties down to the even 1, 0xC00 is one and a half places and ties up to 2,
// 0x401 is above half and rounds up to 1. At the top, ...FBFF still rounds to the largest double,
// while ...FC00 is a tie that carries to 2^1024 and overflows. NaN payloads shift down by the same
// 11 bits: 0x1000 becomes 2.
const DoubleCase kDoubleCases[] = {
    {"1 + half a double ulp", {false, kExtendedBias, kOne | 0x400}, 0x3FF0000000000000u, 0},
    {"1 + 3 halves of a double ulp", {false, kExtendedBias, kOne | 0xC00}, 0x3FF0000000000002u, 0},
    {"1 + half a double ulp + a hair", {false, kExtendedBias, kOne | 0x401}, 0x3FF0000000000001u, 0},
    {"all ones: carry to 2", {false, kExtendedBias, ~std::uint64_t{0}}, 0x4000000000000000u, 0},
    {"largest double", {false, kExtendedBias + 1023, 0xFFFFFFFFFFFFF800u}, 0x7FEFFFFFFFFFFFFFu, 0},
    {"largest double + less than half", {false, kExtendedBias + 1023, 0xFFFFFFFFFFFFFBFFu}, 0x7FEFFFFFFFFFFFFFu, 0},
    {"largest double + half: overflow",
     {false, kExtendedBias + 1023, 0xFFFFFFFFFFFFFC00u},
     0x7FF0000000000000u,
     kFaultOverflow},
    {"2^1024: overflow", {true, kExtendedBias + 1024, kOne}, 0xFFF0000000000000u, kFaultOverflow},
    {"extended largest: overflow", kLargest, 0x7FF0000000000000u, kFaultOverflow},
    {"smallest normal double", {false, kExtendedBias - 1022, kOne}, 0x0010000000000000u, 0},
    {"just below it: rounds up to it", {false, kExtendedBias - 1023, ~std::uint64_t{0}}, 0x0010000000000000u, 0},
    {"half the smallest subnormal: to even zero", {false, kExtendedBias - 1075, kOne}, 0, 0},
    {"a hair above: the smallest subnormal", {false, kExtendedBias - 1075, kOne | 1}, 1, 0},
    {"3 halves of it: to even 2", {false, kExtendedBias - 1074, kOne | (kOne >> 1)}, 2, 0},
    {"far below: zero, silently", {true, 100, kOne}, 0x8000000000000000u, 0},
    {"infinity", kMinusInf, 0xFFF0000000000000u, 0},
    {"a quiet NaN keeps its top payload", {false, kExtendedMaxBiased, 0xC000000000000800u}, 0x7FF8000000000001u, 0},
    {"a signalling NaN is invalid",
     {true, kExtendedMaxBiased, 0x8000000000001000u},
     0xFFF8000000000002u,
     kFaultInvalid},
};

TEST(SoftExtended, RoundsToDoubleAtItsHalfwayAndOverflowPoints)
{
    for (const DoubleCase& c : kDoubleCases) {
        const Outcome got = Soft([&] { return static_cast<double>(S(c.value)); });
        // The parentheses are needed: the commas inside the braces would otherwise split the
        // macro's arguments. The exponent is 0, as Of(double) leaves it.
        EXPECT_EQ(got, (Outcome{c.expected, 0, c.faults})) << c.what;
    }
}

// The range is judged after truncation: -2147483648.9 becomes -2147483648 and still fits an int.
TEST(SoftExtended, IntegerConversionsTruncateOrFault)
{
    // The lowest integer is both a proper result and the answer to an invalid conversion. -2^63
    // and -2^63 - 1 give the same number here, so only the fault tells them apart.
    constexpr long long kLongLongMin = std::numeric_limits<long long>::min();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    const struct {
        SoftExtended value;
        long long asLongLong;
        unsigned longLongFaults;
        int asInt;
        unsigned intFaults;
    } cases[] = {
        {2.75, 2, 0, 2, 0},
        {-2.75, -2, 0, -2, 0},
        {0.5, 0, 0, 0, 0},
        {-2147483648.9, -2147483648LL, 0, kIntMin, 0},
        {2147483647.9, 2147483647, 0, 2147483647, 0},
        {3e9, 3000000000LL, 0, kIntMin, kFaultInvalid},
        {9223372036854775807.5L, 9223372036854775807LL, 0, kIntMin, kFaultInvalid},
        {9223372036854775808.0L, kLongLongMin, kFaultInvalid, kIntMin, kFaultInvalid},
        {-9223372036854775808.0L, kLongLongMin, 0, kIntMin, kFaultInvalid},
        {-9223372036854775809.0L, kLongLongMin, kFaultInvalid, kIntMin, kFaultInvalid},
        {SoftExtended::DefaultNaN(), kLongLongMin, kFaultInvalid, kIntMin, kFaultInvalid},
        {SoftExtended::Infinity(false), kLongLongMin, kFaultInvalid, kIntMin, kFaultInvalid},
    };
    // Each value goes through both conversions with separate faults: 3e9 is good as a long long
    // and invalid as an int.
    for (const auto& c : cases) {
        EXPECT_EQ(Soft([&] { return static_cast<long long>(c.value); }), Of(c.asLongLong, c.longLongFaults))
            << Show(BitsOf(c.value));
        EXPECT_EQ(Soft([&] { return static_cast<int>(c.value); }), Of(c.asInt, c.intFaults)) << Show(BitsOf(c.value));
    }
}

TEST(SoftExtended, MixedOperandsAreExtendedOperations)
{
    // A value with all 64 bits in use. Had a mixed operation gone through double, it would be cut
    // to 53 bits and the comparisons of bits below would show it.
    const SoftExtended third = SoftExtended(1) / 3;
    // With a double, an int and a long double on either side, the result is
    // the extended operation's, not the double's.
    EXPECT_EQ(BitsOf(third * 3.0), BitsOf(third * SoftExtended(3)));
    EXPECT_EQ(BitsOf(3 * third), BitsOf(SoftExtended(3) * third));
    // In units of 2^-65, third is 0xAAAAAAAAAAAAAAAB and 1 is 2^65. The difference is odd and one
    // bit too long, so it ties to the even 0xAAAAAAAAAAAAAAAA, one place below the correctly
    // rounded 2/3 in the table above.
    EXPECT_EQ(BitsOf(1.0L - third), (ExtendedBits{false, 16382, 0xAAAAAAAAAAAAAAAAu}));
    EXPECT_EQ(BitsOf(third + 1e-30), BitsOf(third + SoftExtended(1e-30)));
    // The double stands once on the right and once on the left, so both orders of a mixed
    // comparison must exist and agree.
    EXPECT_TRUE(third < 0.34);
    EXPECT_TRUE(0.33 < third);
}

// The integer steps under the operations, against 128-bit integer
// arithmetic: products by 32-bit halves (WebAssembly's), the largest
// divisors and dividends, square roots at perfect squares and one below
// them, at both ends of their range.
TEST(SoftExtended, WideProductDivisionAndIntegerSquareRootAreExact)
{
    using numeric::soft::u128;
    Random r(9);
    const std::uint64_t kAll = ~std::uint64_t{0};
    for (int k = 0; k < kRandomPairs; ++k) {
        // The first three rounds multiply the largest factors, where the carries between the
        // partial products are greatest. After that the shifts leave factors of all lengths, often
        // with an upper half of zero.
        const std::uint64_t a = k < 3 ? kAll - static_cast<std::uint64_t>(k) : Significand(r) >> r.Below(64);
        const std::uint64_t b = k < 3 ? kAll : Significand(r) >> r.Below(64);
        const numeric::soft::Wide product = numeric::soft::ProductByHalves(a, b);
        ASSERT_TRUE(numeric::soft::ToU128(product) == u128{a} * b) << std::hex << a << " * " << b;
    }
    for (int k = 0; k < kRandomPairs; ++k) {
        const std::uint64_t d = k < 4 ? (k % 2 == 0 ? kTop : kAll) : Significand(r) | (r.Below(2) ? 0 : r.Next() >> 1);
        // DivideWide's quotient has only 64 bits, so the high word must stay below the divisor. d
        // - 1 is the largest allowed; with a low word of all ones the dividend is d * 2^64 - 1,
        // giving the quotient 2^64 - 1 and the remainder d - 1.
        const std::uint64_t high = k % 3 == 0 ? d - 1 : r.Next() % d;
        const std::uint64_t low = k % 5 == 0 ? kAll : r.Next();
        const u128 n = (u128{high} << 64) | low;
        std::uint64_t remainder = 0;
        const std::uint64_t quotient = numeric::soft::DivideWide(high, low, d, remainder);
        ASSERT_TRUE(quotient == n / d && remainder == n % d) << std::hex << high << ' ' << low << " / " << d;
    }
    for (int k = 0; k < kRandomPairs; ++k) {
        // SquareRoot is tried for n from 2^126 to 2^128 - 1, where the root always fills 64 bits.
        // Case 0 sets bit 127, and case 1 has bit 126 as its highest.
        u128 n = 0;
        switch (k % 4) {
        case 0: n = (u128{r.Next() | kTop} << 64) | r.Next(); break;
        case 1: n = (u128{r.Next() >> 1 | (kTop >> 1)} << 64) | r.Next(); break;
        default: {
            // A perfect square, one below one, or the largest below the next.
            const std::uint64_t root =
                k < 12 ? (k % 3 == 0 ? kTop : kAll - static_cast<std::uint64_t>(k / 3)) : r.Next() | kTop;
            const u128 square = u128{root} * root;
            // The largest n with this root is (root + 1)^2 - 1, which is square + 2 * root. For a
            // root of all ones that is 2^128 - 1, so the sum cannot overflow.
            n = k % 4 == 2 ? square : (k % 8 == 3 ? square - 1 : square + 2 * u128{root});
            // One below the square of the smallest root, 2^63, is 2^126 - 1 and falls out of the
            // range; the square itself is used then.
            if ((n >> 126) == 0)
                n = square;
        }
        }
        u128 remainder = 0;
        // The comparison for the remainder matters as well as the root: at a perfect square it
        // must be 0, and one below a square it must be twice the root.
        const std::uint64_t root = numeric::soft::SquareRoot(n, remainder);
        // root^2 <= n < (root + 1)^2, the remainder n - root^2.
        ASSERT_TRUE(u128{root} * root <= n && n - u128{root} * root <= 2 * u128{root} &&
                    remainder == n - u128{root} * root)
            << std::hex << static_cast<std::uint64_t>(n >> 64) << ' ' << static_cast<std::uint64_t>(n);
    }
}

// The constexpr variables and static_asserts are checked by the build itself; the EXPECT lines
// then compare the constants with ordinary evaluation.
TEST(SoftExtended, IsUsableInConstantExpressions)
{
    constexpr SoftExtended volume = SoftExtended(3.107e-10L) * 3.107e-10L * 3.107e-10L;
    constexpr SoftExtended halfway = SoftExtended(1) + SoftExtended::FromBits(false, kExtendedBias - 64, kOne);
    // A tie decided at compile time: 1 plus half a last place must go to the even 1.
    static_assert(halfway.Significand() == kOne);
    static_assert(Sqrt(SoftExtended(4)) == 2);
    // Computed by bits in a constant expression, from the double's estimate
    // otherwise: the same bits.
    constexpr SoftExtended root2 = Sqrt(SoftExtended(2));
    EXPECT_EQ(BitsOf(root2), BitsOf(Sqrt(SoftExtended(2))));
    // The largest value lies far above a double's range, so the path that starts from a double's
    // estimate cannot simply convert the operand; it must still end at the same bits.
    constexpr SoftExtended rootLargest = Sqrt(SoftFromBits(numeric::kLargestBits));
    EXPECT_EQ(BitsOf(rootLargest), BitsOf(Sqrt(SoftFromBits(numeric::kLargestBits))));
    EXPECT_EQ(BitsOf(volume), BitsOf(SoftExtended(3.107e-10L) * SoftExtended(3.107e-10L) * SoftExtended(3.107e-10L)));
}

TEST(SoftExtended, LongDoubleHoldsEveryValueExactly)
{
    // With fewer than 64 significand bits the round trip would have to round, so there is nothing
    // to check.
    if (LDBL_MANT_DIG < 64)
        GTEST_SKIP() << "long double is a double here";
    Random r(8);
    for (int k = 0; k < kRandomPairs / 4; ++k) {
        const ExtendedBits a = Operand(r);
        if (a.biasedExponent == kExtendedMaxBiased && (a.significand & (std::uint64_t{1} << 62)) == 0)
            continue;  // a signalling NaN becomes quiet on the way
        // Out to long double and back in through the constructor. Comparing bits also covers the
        // sign of zeros, the subnormals and the payloads of quiet NaNs.
        const SoftExtended back(static_cast<long double>(S(a)));
        ASSERT_EQ(BitsOf(back), a) << Show(a);
    }
}

}  // namespace
}  // namespace numeric_test
