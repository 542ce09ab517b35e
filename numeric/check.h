// Checks of the program's invariants that hold in every build type, Release
// included: unlike assert(), they do not depend on NDEBUG. A broken invariant
// (a layer index outside the column, say) would otherwise become a silent
// write out of bounds; instead the program stops at once and says where.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace numeric {

[[noreturn]] inline void CheckFailed(const char* what, const char* file, int line, const char* function) noexcept
{
    std::fprintf(stderr, "skycalc: internal check failed: %s (%s:%d, %s)\n", what, file, line, function);
    std::fflush(stderr);
    std::abort();
}

}  // namespace numeric

// Stops the program with WHAT on standard error unless CONDITION holds.
#define SKYCALC_CHECK(condition, what) \
    ((condition) ? static_cast<void>(0) : ::numeric::CheckFailed(what, __FILE__, __LINE__, __func__))
