/*
 * Counts the processors in the calling thread's affinity mask, or failing that the hardware
 * threads, and gives 1 when neither is known.
 */
#include "os/cpus.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace os {

unsigned AvailableCpus()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
#endif
    const unsigned hardware = std::thread::hardware_concurrency();
    // The standard lets hardware_concurrency return 0 when the number is unknown.
    return hardware > 0 ? hardware : 1;
}

}  // namespace os
