#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "beats/Correlation.h"

using namespace zazudi;

TEST(Correlation, MaxConvolutionIsTheLargestConvolutionOutputBitForBit) {
    std::mt19937 random(5u);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (const auto& [n, m] : {std::pair{19, 19}, std::pair{125, 125}, std::pair{1, 7}, std::pair{7, 1}, std::pair{3, 30}}) {
        signal::VectorPropio a(n), b(m);
        for (int i = 0; i < n; ++i) a[i] = value(random);
        for (int i = 0; i < m; ++i) b[i] = value(random);
        EXPECT_EQ(beats::maxConvolution(a, b), signal::convolveVectors(a, b).maximum()) << n << " x " << m;
    }
    // Every output below zero: none of the zeros summed past the last output is taken for one.
    const signal::VectorPropio negative(std::vector<double>{-1.0, -2.0, -0.5});
    const signal::VectorPropio positive(std::vector<double>{0.25, 1.0});
    EXPECT_EQ(beats::maxConvolution(negative, positive), -0.25);
}

// Outputs that an infinite element does not reach stay finite: the largest is still the largest.
TEST(Correlation, MaxConvolutionWithAnInfiniteElementIsTheLargestOutputStill) {
    const signal::VectorPropio a(std::vector<double>{0.5, 0.25, 0.75});
    const signal::VectorPropio b(std::vector<double>{-1.0, std::numeric_limits<double>::infinity(), 2.0});
    EXPECT_EQ(beats::maxConvolution(a, b), signal::convolveVectors(a, b).maximum());
    EXPECT_EQ(beats::maxConvolution(a, b), std::numeric_limits<double>::infinity());
}

// Unit-norm pulses at various places, like class templates: the answer is maxConvolution's, also
// for thresholds at and just below the largest output, and for vectors that are not finite.
TEST(Correlation, CorrelationExceedsAnswersAsTheLargestOutputDoes) {
    std::mt19937 random(11u);
    std::uniform_real_distribution<double> noise(-0.05, 0.05);
    const auto pulse = [&](int length, int at, int width) {
        signal::VectorPropio v(length);
        for (int i = 0; i < length; ++i) v[i] = noise(random) + (std::abs(i - at) < width ? 1.0 - std::abs(i - at) / double(width) : 0.0);
        v.normalize();
        return v;
    };
    struct Case {
        int lengthA, lengthB, at, width;
    };
    // Equal lengths as templates have, and unequal ones, whose overlap stays whole over a stretch;
    // the last pulse of seven lies where the overlap starts to shrink.
    for (const Case& c : {Case{125, 125, 25, 6}, Case{125, 125, 60, 20}, Case{125, 125, 100, 3},
                          Case{125, 125, 2, 40}, Case{30, 125, 90, 8}, Case{125, 30, 5, 4}, Case{1, 1, 0, 1},
                          Case{1, 7, 3, 2}, Case{1, 7, 6, 1}, Case{7, 1, 0, 1}}) {
        const signal::VectorPropio a = pulse(c.lengthA, c.lengthA / 5, 6).reversed();
        const signal::VectorPropio b = pulse(c.lengthB, c.at, c.width);
        const double largest = beats::maxConvolution(a, b);
        for (const double threshold : {-0.5, 0.0, 0.5, 0.8, 0.95, largest, std::nextafter(largest, -1.0), 1.5}) {
            EXPECT_EQ(beats::correlationExceeds(a, b, threshold), largest > threshold)
                << c.lengthA << " x " << c.lengthB << " at " << c.at << ", " << threshold;
        }
    }
    const signal::VectorPropio a(std::vector<double>{0.5, 0.25, 0.75});
    const signal::VectorPropio b(std::vector<double>{-1.0, std::numeric_limits<double>::infinity(), 2.0});
    EXPECT_TRUE(beats::correlationExceeds(a, b, 0.95));
    EXPECT_FALSE(beats::correlationExceeds(a, signal::VectorPropio(std::vector<double>{std::nan("")}), 0.95));
}
