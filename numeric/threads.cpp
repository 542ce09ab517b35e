#include "numeric/threads.h"

#include "numeric/faults.h"
#include "numeric/mpfr_glue.h"

#include <stdexcept>

namespace numeric {

ArithmeticSettings ArithmeticSettings::ForWorkers()
{
    if (!mpfr_buildopt_tls_p())
        throw std::runtime_error(
            "GNU MPFR est compilé sans état propre à chaque fil d'exécution : "
            "le calcul ne peut se faire que sur un seul fil");
    ArithmeticSettings settings;
#if SKYCALC_NATIVE_EXTENDED
    asm volatile("fnstcw %0" : "=m"(settings.x87Control_));
#endif
    return settings;
}

WorkerArithmetic::WorkerArithmetic([[maybe_unused]] const ArithmeticSettings& settings)
{
#if SKYCALC_NATIVE_EXTENDED
    // Whatever control word the system gives a new thread, the model's
    // figures are those of the starting thread's precision and rounding.
    asm volatile("fldcw %0" : : "m"(settings.x87Control_));
#endif
    ClearModelFaults();
}

WorkerArithmetic::~WorkerArithmetic() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }

}  // namespace numeric
