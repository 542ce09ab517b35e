// The processors this process may run on.
#pragma once

namespace os {

// How many processors the process may run on: those of its affinity mask
// (sched_getaffinity, what `nproc` says: a container's or a CI runner's
// share, a `taskset`), or where the system has no such mask the processor's
// hardware threads; 1 at least.
unsigned AvailableCpus();

}  // namespace os
