#include "numeric/x87_precision.h"

#include "numeric/extended.h"

namespace numeric {

void EnsureExtendedPrecision()
{
#if SKYCALC_NATIVE_EXTENDED
    // Bits 8 and 9 of the control word: 00 24 bits, 10 53 bits, 11 64 bits.
    constexpr unsigned short kPrecisionControl = 0x0300;
    unsigned short control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    if ((control & kPrecisionControl) != kPrecisionControl) {
        control = static_cast<unsigned short>(control | kPrecisionControl);
        __asm__ volatile("fldcw %0" : : "m"(control));
    }
#endif
}

}  // namespace numeric

// Runs before main, and before the static initialisers of the program's own
// files (the earliest priority a program may use), in every program that
// links the numeric library: the library's link options name this function
// as undefined, so the linker takes this file from the archive although
// nothing calls it. Threads started later inherit the control word.
extern "C" {
#if SKYCALC_NATIVE_EXTENDED
__attribute__((constructor(101)))
#endif
void skycalc_extended_precision_at_start()
{
    numeric::EnsureExtendedPrecision();
}
}
