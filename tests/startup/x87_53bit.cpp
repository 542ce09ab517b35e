// Preloaded into a program (LD_PRELOAD): starts its x87 unit at 53-bit
// precision, as Windows starts every program, before the program's own
// start-up code runs.
namespace {

__attribute__((constructor)) void StartAt53Bits()
{
    unsigned short word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    word = static_cast<unsigned short>((word & ~0x0300u) | 0x0200u);
    __asm__ volatile("fldcw %0" : : "m"(word));
}

}  // namespace
