/*
 * Precomputes the twiddle factors for one length, then transforms in place: the values are first
 * put in bit-reversed order and then combined in stages of doubling size.
 */
#include "analysis/Fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace zazudi::analysis {

Fft::Fft(std::size_t length) : twiddles_(length / 2) {
    for (std::size_t k = 0; k < twiddles_.size(); ++k) {
        const double angle = -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(length);
        twiddles_[k] = {std::cos(angle), std::sin(angle)};
    }
}

void Fft::transform(std::vector<std::complex<double>>& values) const {
    const std::size_t n = length();
    if (n < 2 || (n & (n - 1)) != 0 || values.size() != n) return;
    // j counts in reversed bits beside i: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only
    // where i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(values[i], values[j]);
    }
    for (std::size_t size = 2; size <= n; size <<= 1) {
        const std::size_t half = size / 2;
        // One table serves all stages: for n = 8 and size 4 the stride is 2, so k = 1 takes entry
        // 2, a quarter turn.
        const std::size_t stride = n / size;
        // A stage's butterflies touch disjoint pairs, so their order is free: block by block, the
        // values are walked in memory order.
        for (std::size_t start = 0; start < n; start += size) {
            for (std::size_t k = 0; k < half; ++k) {
                const std::complex<double> odd = values[start + k + half] * twiddles_[k * stride];
                // Written first, as it needs the old values[start + k] that the next line
                // overwrites.
                values[start + k + half] = values[start + k] - odd;
                values[start + k] += odd;
            }
        }
    }
}

} // namespace zazudi::analysis
