#pragma once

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
