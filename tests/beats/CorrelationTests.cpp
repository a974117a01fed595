#include <gtest/gtest.h>

#include <limits>
#include <random>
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
}

// Outputs that an infinite element does not reach stay finite: the largest is still the largest.
TEST(Correlation, MaxConvolutionWithAnInfiniteElementIsTheLargestOutputStill) {
    const signal::VectorPropio a(std::vector<double>{0.5, 0.25, 0.75});
    const signal::VectorPropio b(std::vector<double>{-1.0, std::numeric_limits<double>::infinity(), 2.0});
    EXPECT_EQ(beats::maxConvolution(a, b), signal::convolveVectors(a, b).maximum());
    EXPECT_EQ(beats::maxConvolution(a, b), std::numeric_limits<double>::infinity());
}
