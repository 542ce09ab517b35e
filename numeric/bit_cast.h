// The bits of one trivially copyable value as another type of the same
// size, as std::bit_cast gives them: through the compiler's builtin, which
// every C++ library here has, std::bit_cast or not (the WebAssembly
// toolchain's has not).
#pragma once

#include <type_traits>

namespace numeric {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

}  // namespace numeric
