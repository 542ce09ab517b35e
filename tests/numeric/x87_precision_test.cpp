// The x87 precision control as a platform may start it (53 bits, as Windows
// does, or 24), raised to 64 bits by the check every program runs at start.
// The native path only: the software type does not compute with the x87 unit.
#include "numeric/extended.h"
#include "numeric/x87_precision.h"

#include <gtest/gtest.h>

#include <cstdint>

#if SKYCALC_NATIVE_EXTENDED
namespace numeric_test {
namespace {

unsigned short ControlWord()
{
    unsigned short word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetControlWord(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

constexpr unsigned short kPrecisionControl = 0x0300;
// 1/3 rounded to nearest at 64 bits: 0.AAAA...AAAA|AAAA... rounds up.
constexpr std::uint64_t kThird64 = 0xAAAAAAAAAAAAAAABu;

// 1/3 computed by the x87 unit at its current precision (volatile operands:
// not folded by the compiler).
long double X87Third()
{
    volatile long double one = 1.0L;
    volatile long double three = 3.0L;
    return one / three;
}

class X87Precision : public ::testing::Test {
protected:
    void TearDown() override { SetControlWord(saved_); }
    const unsigned short saved_ = ControlWord();
};

TEST_F(X87Precision, LoweredPrecisionIsRaisedTo64Bits)
{
    const struct {
        unsigned short control;
        std::uint64_t third;  // 1/3 as the unit rounds it at that precision
    } starts[] = {{0x0200, 0xAAAAAAAAAAAAA800u}, {0x0000, 0xAAAAAB0000000000u}};
    for (const auto& start : starts) {
        SetControlWord(static_cast<unsigned short>((saved_ & ~kPrecisionControl) | start.control));
        EXPECT_EQ(numeric::BitsOf(X87Third()).significand, start.third) << std::hex << start.control;
        numeric::EnsureExtendedPrecision();
        EXPECT_EQ(ControlWord(), saved_ | kPrecisionControl) << std::hex << start.control;
        EXPECT_EQ(numeric::BitsOf(X87Third()).significand, kThird64) << std::hex << start.control;
    }
}

TEST_F(X87Precision, RoundingAndMasksAreLeftAsTheyAre)
{
    // Rounding towards zero and the invalid-operation fault unmasked, at 53
    // bits: only the precision changes.
    const auto word = static_cast<unsigned short>((saved_ & ~0x0F01u) | 0x0E00u);
    SetControlWord(word);
    numeric::EnsureExtendedPrecision();
    EXPECT_EQ(ControlWord(), word | kPrecisionControl);
}

}  // namespace
}  // namespace numeric_test
#endif
