#pragma once

#include <type_traits>

namespace zazudi::signal {

// The 8-bit output rule of every filter: 127 from 127 up, -127 below -127, otherwise truncated
// toward zero (126.9 gives 126, -3.7 gives -3). So -128, the pacemaker mark, never comes out of
// a filter. Double output is stored unchanged.
template <typename Out>
inline Out storeSample(double value) noexcept {
    if constexpr (std::is_same_v<Out, double>) {
        return value;
    } else {
        static_assert(std::is_same_v<Out, signed char>);
        if (!(value < 127.0)) return 127;
        if (value < -127.0) return -127;
        return static_cast<signed char>(value);
    }
}

} // namespace zazudi::signal
