// Constants that more than one estimate uses.
#pragma once

#include "numeric/extended.h"

namespace atmosphere {

// Pi as the estimates take it: 3.1416, the extended value nearest it.
inline constexpr numeric::Extended kPi = 3.1416L;

}  // namespace atmosphere
