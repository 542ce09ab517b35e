// The model's arithmetic on threads other than the one that starts them.
//
// Each thread has its own fault flags (the x87 unit's status word, or the
// software type's thread-local flags) and, on the x87 unit, its own control
// word, whose precision and rounding decide every extended result. MPFR,
// which Exp and Ln call near a rounding boundary and the number text calls
// for its digits, sets its exponent range around each call: that is safe in
// several threads at once only when MPFR keeps its state per thread.
#pragma once

#include <cstdint>

namespace numeric {

// What a thread computing the model takes from the thread that starts it.
class ArithmeticSettings {
public:
    // The calling thread's settings. Raises std::runtime_error when MPFR is
    // not built to run in several threads at once.
    static ArithmeticSettings ForWorkers();

private:
    friend class WorkerArithmetic;
    ArithmeticSettings() = default;
    std::uint16_t x87Control_ = 0;  // the x87 unit's control word; unused on the software type
};

// For the life of a worker thread: its arithmetic set as the starting
// thread's and its fault flags clear; at its end, MPFR's caches of the thread
// freed.
class WorkerArithmetic {
public:
    explicit WorkerArithmetic(const ArithmeticSettings& settings);
    ~WorkerArithmetic();
    WorkerArithmetic(const WorkerArithmetic&) = delete;
    WorkerArithmetic& operator=(const WorkerArithmetic&) = delete;
};

}  // namespace numeric
