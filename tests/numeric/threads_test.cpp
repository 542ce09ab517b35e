// The model's arithmetic on several threads: each thread's faults are its
// own, and a worker computes with the arithmetic of the thread that gave it
// its settings.
#include "numeric/errors.h"
#include "numeric/extended.h"
#include "numeric/faults.h"
#include "numeric/threads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <thread>

namespace numeric_test {
namespace {

using numeric::Extended;

[[gnu::noinline]] Extended Opaque(Extended x)
{
    asm volatile("" : : "r"(&x) : "memory");
    return x;
}

[[gnu::noinline]] void Keep(Extended x) { asm volatile("" : : "r"(&x) : "memory"); }

// A worker starts with its faults clear, whatever the starting thread had;
// what either raises stays with it.
TEST(Threads, FaultsBelongToTheirThread)
{
    const numeric::ArithmeticSettings settings = numeric::ArithmeticSettings::ForWorkers();
    numeric::ClearModelFaults();
    Keep(Opaque(1) / Opaque(0));
    std::thread worker([&settings] {
        const numeric::WorkerArithmetic arithmetic(settings);
        EXPECT_NO_THROW(numeric::CheckModelFaults());
        Keep(Opaque(0) / Opaque(0));
        EXPECT_THROW(numeric::CheckModelFaults(), numeric::EInvalidOp);
        Keep(Opaque(1e4000L) * Opaque(1e4000L));  // left unchecked, here only
    });
    worker.join();
    EXPECT_THROW(numeric::CheckModelFaults(), numeric::EZeroDivide);
    EXPECT_NO_THROW(numeric::CheckModelFaults());
}

#if SKYCALC_NATIVE_EXTENDED
std::uint16_t ControlWord()
{
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

// The worker is started before its settings exist, with the x87 unit's
// default 64-bit precision; the settings come from a thread computing at
// 53 bits, and so does the worker then.
TEST(Threads, AWorkerTakesTheStartingThreadsPrecision)
{
    std::promise<numeric::ArithmeticSettings> given;
    numeric::ExtendedBits third{};
    std::thread worker([&] {
        const numeric::WorkerArithmetic arithmetic(given.get_future().get());
        third = numeric::BitsOf(Opaque(1) / Opaque(3));
    });
    const std::uint16_t saved = ControlWord();
    SetControlWord(static_cast<std::uint16_t>((saved & ~0x0300u) | 0x0200u));  // 53-bit precision
    const numeric::ArithmeticSettings settings = numeric::ArithmeticSettings::ForWorkers();
    SetControlWord(saved);
    given.set_value(settings);
    worker.join();
    EXPECT_EQ(third, numeric::BitsOf(Extended(1.0 / 3.0)));
    EXPECT_NE(third, numeric::BitsOf(Opaque(1) / Opaque(3)));
}
#endif

}  // namespace
}  // namespace numeric_test
