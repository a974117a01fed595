#include "analysis/Fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace zazudi::analysis {

void fftInPlace(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    if (n < 2 || (n & (n - 1)) != 0) return;

    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(values[i], values[j]);
    }
    // Each twiddle from its own angle rather than by repeated multiplication, so that rounding does
    // not build up along a long transform.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::size_t half = length / 2;
        for (std::size_t k = 0; k < half; ++k) {
            const double angle = -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(length);
            const std::complex<double> w(std::cos(angle), std::sin(angle));
            for (std::size_t start = 0; start < n; start += length) {
                const std::complex<double> odd = values[start + k + half] * w;
                values[start + k + half] = values[start + k] - odd;
                values[start + k] += odd;
            }
        }
    }
}

} // namespace zazudi::analysis
