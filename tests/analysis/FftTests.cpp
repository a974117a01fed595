/*
 * Compares the transform with a direct double sum at several powers of two, and checks that it
 * leaves a vector alone when the length does not suit it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "analysis/Fft.h"

using namespace zazudi::analysis;

namespace {

std::vector<std::complex<double>> directTransform(const std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    std::vector<std::complex<double>> out(n);
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t j = 0; j < n; ++j)
            out[k] += x[j] * std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * j % n) / n);
    return out;
}

} // namespace

TEST(Fft, AgreesWithTheDirectTransformAtEveryPowerOfTwo) {
    for (const std::size_t n : {2u, 4u, 8u, 64u, 2048u}) {
        std::vector<std::complex<double>> x(n);
        // The ramp and the two frequencies, which fit no whole number of cycles, spread the signal
        // over many bins instead of a few.
        for (std::size_t j = 0; j < n; ++j) x[j] = {std::sin(0.3 * j) + 0.01 * j, std::cos(1.7 * j)};
        const auto expected = directTransform(x);
        Fft(n).transform(x);
        // The allowed error grows with the length, from 2e-9 at 2 points to about 2e-6 at 2048.
        for (std::size_t k = 0; k < n; ++k) EXPECT_LT(std::abs(x[k] - expected[k]), 1e-9 * n) << n << " bin " << k;
    }
}

TEST(Fft, LeavesOtherLengthsUntouched) {
    std::vector<std::complex<double>> x {1.0, 2.0, 3.0};
    Fft(3).transform(x);
    EXPECT_EQ(x, (std::vector<std::complex<double>> {1.0, 2.0, 3.0}));
    // Here the planned length is valid, but the vector holds three values instead of four.
    Fft(4).transform(x);
    EXPECT_EQ(x, (std::vector<std::complex<double>> {1.0, 2.0, 3.0}));
}
