/*
 * Checks the in-place 512-point transform and its power and phase outputs against a sum worked out
 * term by term, at the power floor, for a length it does not take, and against the variant without
 * phase. The transform overwrites its real and imaginary arrays, so a test that needs the input
 * afterwards copies it first. Fixed generator seeds give the same blocks in every run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <random>

#include "analysis/Fft512.h"

using namespace zazudi::analysis;

namespace {

using Block = std::array<double, fftLength>;

// X[k] = sum of x[n] e^(-2 pi i nk / 512), term by term in long double.
std::complex<long double> directTransform(const Block& re, const Block& im, int k) {
    std::complex<long double> sum = 0.0L;
    for (int n = 0; n < fftLength; ++n) {
        // The exponential repeats every 512 steps of nk, so the product is reduced first to keep
        // the angle small and exact: n = 3, k = 200 gives 600 % 512 = 88.
        const long double angle = -2.0L * 3.141592653589793238462643383279L * ((n * k) % fftLength) / fftLength;
        sum += std::complex<long double>(re[n], im[n]) * std::polar(1.0L, angle);
    }
    return sum;
}

} // namespace

TEST(Fft512, IsTheForwardTransformInNaturalOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Block re, im, power, phase;
    for (int i = 0; i < fftLength; ++i) {
        re[i] = value(random);
        im[i] = value(random);
    }
    const Block inRe = re, inIm = im;
    fft512(re.data(), im.data(), power.data(), phase.data(), fftLength);
    for (int k = 0; k < fftLength; ++k) {
        const std::complex<long double> expected = directTransform(inRe, inIm, k);
        EXPECT_NEAR(re[k], static_cast<double>(expected.real()), 1e-11) << "bin " << k;
        EXPECT_NEAR(im[k], static_cast<double>(expected.imag()), 1e-11) << "bin " << k;
        const double magnitude2 = re[k] * re[k] + im[k] * im[k];
        // The tolerance scales with the unfloored power, so a floored bin must match 0.0005 almost
        // exactly.
        EXPECT_NEAR(power[k], std::max(magnitude2, k < 256 ? 0.0005 : 0.0), 1e-12 * magnitude2) << "bin " << k;
        EXPECT_NEAR(phase[k], std::atan2(im[k], re[k]), 1e-12) << "bin " << k;
    }
}

TEST(Fft512, FloorsThePowerOfTheFirstHalfOnly) {
    Block re {}, im {}, power, phase;
    re[0] = 0.01;  // a flat spectrum of power 0.0001, below the floor
    fft512(re.data(), im.data(), power.data(), phase.data(), fftLength);
    for (int k = 0; k < fftLength; ++k) {
        EXPECT_NEAR(re[k], 0.01, 1e-15) << "bin " << k;
        // The upper half is computed from re[k] and im[k], not from 0.0001, because exact equality
        // would fail on the rounding that the check above tolerates.
        EXPECT_EQ(power[k], k < 256 ? 0.0005 : re[k] * re[k] + im[k] * im[k]) << "bin " << k;
        EXPECT_EQ(phase[k], k < 256 ? 0.0 : std::atan2(im[k], re[k])) << "bin " << k;
    }

    Block zeroRe {}, zeroIm {};
    fft512(zeroRe.data(), zeroIm.data(), power.data(), phase.data(), fftLength);
    // Bin 300 lies in the upper half, where zero power stays zero; a bin below 256 would read
    // 0.0005.
    EXPECT_EQ(power[300], 0.0);
    EXPECT_EQ(phase[300], 0.0);  // no angle of a zero bin
}

TEST(Fft512, AnotherLengthTouchesNothing) {
    Block re, im, power, phase;
    re.fill(1.0);
    im.fill(2.0);
    power.fill(3.0);
    phase.fill(4.0);
    // 256 is a power of two as well, yet it is refused; a different fill value per array also
    // reveals a copy from one to another.
    fft512(re.data(), im.data(), power.data(), phase.data(), 256);
    for (int k = 0; k < fftLength; ++k) {
        EXPECT_EQ(re[k], 1.0);
        EXPECT_EQ(im[k], 2.0);
        EXPECT_EQ(power[k], 3.0);
        EXPECT_EQ(phase[k], 4.0);
    }
}

TEST(Fft512, WithoutThePhaseGivesTheSameBits) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-0.05, 0.05);
    Block re, im {}, power, phase;
    for (double& x : re) x = value(random);
    Block re2 = re, im2 = im, power2;
    fft512(re.data(), im.data(), power.data(), phase.data(), fftLength);
    fft512Power(re2.data(), im2.data(), power2.data(), fftLength);
    EXPECT_EQ(re2, re);
    EXPECT_EQ(im2, im);
    EXPECT_EQ(power2, power);
}
