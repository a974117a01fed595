#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Conversions of model values (doubles) into the integer fields of the beat and class files and into
// sample indexes. A double outside the target's range (or NaN) must never reach a plain cast: that is
// undefined behaviour, and in a 16-bit field a wrapped interval turns a long pause negative.
namespace zazudi::beats {

// Truncates toward zero, saturating at the limits of T; NaN gives 0.
template <typename T>
T truncateSaturated(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= low) return std::numeric_limits<T>::min();
    if (value >= high) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// A sum of counts that the files hold (a class's polarity sum), clamped to the field's range: a
// damaged file can hold the largest count there is, and a wrapped sum would flip the sign that is
// read from it.
inline std::int32_t sumSaturated(std::int64_t sum) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

// Seconds as the files' whole milliseconds: × 1000, truncated toward zero. A value read back from a
// file (ms × 0.001) can land a hair below its millisecond after the multiplication (1.234 × 1000 =
// 1233.9999999999998); the tiny nudge away from zero keeps every stored time and interval exact over
// any number of rewrites; it moves no value that lies more than 0.1 µs below a millisecond.
template <typename T>
T secondsToMilliseconds(double seconds) {
    constexpr double nudgeMs = 1e-4;
    const double ms = seconds * 1000.0;
    return truncateSaturated<T>(ms + std::copysign(nudgeMs, ms));
}

} // namespace zazudi::beats
