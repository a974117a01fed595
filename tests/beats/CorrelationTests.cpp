#include <gtest/gtest.h>

#include <random>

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
