// The resident memory of the test process, for the tests that watch it grow
// over a long run.
#pragma once

#include <cstdio>
#include <unistd.h>

// Bytes of this process in memory now (0 where /proc cannot tell).
inline long ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}
