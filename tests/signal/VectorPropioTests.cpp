/*
 * Checks the vector arithmetic of VectorPropio on inputs small enough to work out by hand. Most
 * comparisons are exact and not approximate, since the operations must reproduce the same bits.
 * Where two vectors differ in length, the tests fix which elements take part and how long the
 * result is.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "signal/VectorPropio.h"

using namespace zazudi::signal;

namespace {

VectorPropio of(std::vector<double> values) { return VectorPropio(std::move(values)); }

} // namespace

// A full convolution has n + m - 1 elements: 2 and 3 give 4, here 1, 1+2, 1+2, 2. Four values
// against their own reverse give 7, with the peak at index 3.
TEST(VectorPropio, ConvolvesFully) {
    EXPECT_EQ(convolveVectors(of({1, 2}), of({1, 1, 1})).elements(), (std::vector<double>{1, 3, 3, 2}));
    // The autocorrelation peaks in the middle with the sum of squares.
    const VectorPropio a = of({0.5, -2, 3, 1.25});
    const VectorPropio correlation = convolveVectors(a, a.reversed());
    EXPECT_EQ(correlation.getCount(), 7);
    EXPECT_EQ(correlation.maximum(), a.sumOfSquares());
    EXPECT_EQ(correlation[3], a.sumOfSquares());
}

// Upsampling puts zeros between elements but none after the last, so 3 become 5. Downsampling
// keeps the even indexes, so 5 and 4 elements give 3 and 2.
TEST(VectorPropio, ResamplesByTwo) {
    EXPECT_EQ(upsampleVector(of({1, 2, 3})).elements(), (std::vector<double>{1, 0, 2, 0, 3}));
    EXPECT_EQ(downsampleVector(of({1, 2, 3, 4, 5})).elements(), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(downsampleVector(of({1, 2, 3, 4})).elements(), (std::vector<double>{1, 3}));
}

TEST(VectorPropio, NormalizesUnlessTooSmall) {
    VectorPropio v = of({3, 4});
    v.normalize();
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[1], 0.8);
    VectorPropio tiny = of({0.0000001, 0});
    tiny.normalize();
    EXPECT_EQ(tiny.elements(), (std::vector<double>{0.0000001, 0}));
}

// Taken side by side, in groups of four and a remainder, each vector comes out bit for bit as the
// one-vector steps leave it, a vector too small to scale included.
TEST(VectorPropio, MeansAndNormsTakenSideBySideAreEachVectorsOwn) {
    std::mt19937 random(7u);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    // Counts 1 to 6 cover a remainder alone, one full group of four, and a group followed by one
    // or two.
    for (std::size_t count = 1; count <= 6; ++count) {
        std::vector<VectorPropio> together;
        for (std::size_t k = 0; k < count; ++k) {
            VectorPropio v(37);
            // The third vector is almost flat; its norm is about 6.5e-8 once the mean is gone, too
            // small to be scaled, while its neighbours in the group are.
            for (int i = 0; i < v.getCount(); ++i) v[i] = k == 2 ? 1e-9 * i : value(random);
            together.push_back(v);
        }
        std::vector<VectorPropio> alone = together;
        VectorPropio::subtractMeans(together);
        VectorPropio::normalizeEach(together);
        for (std::size_t k = 0; k < count; ++k) {
            alone[k].subtract(alone[k].mean());
            alone[k].normalize();
            EXPECT_EQ(together[k].elements(), alone[k].elements()) << k << " of " << count;
        }
    }
}

TEST(VectorPropio, ExtremesPreferTheFirst) {
    double min = 0, max = 0;
    of({5, 1, 9, 1}).minMax(min, max);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 9);
    // With negative values throughout, a search that started from 0 would answer 0.
    EXPECT_EQ(of({-3, -7}).maximum(), -3);
}

TEST(VectorPropio, DefaultIsTenZeros) {
    const VectorPropio v;
    EXPECT_EQ(v.elements(), std::vector<double>(10, 0.0));
    EXPECT_EQ(v.mean(), 0.0);
}

TEST(VectorPropio, ElementWiseArithmetic) {
    VectorPropio v = of({1, 2, 3});
    // The argument may be longer; its fourth element is ignored and v keeps its three.
    v.add(of({10, 20, 30, 40}));
    v.subtractVector(of({1, 1, 1}));
    v.subtract(0.5);
    EXPECT_EQ(v.elements(), (std::vector<double>{9.5, 20.5, 31.5}));
    EXPECT_DOUBLE_EQ(v.mean(), 20.5);
    EXPECT_EQ(sumVectors(of({1, 2}), of({3, 4, 5})).elements(), (std::vector<double>{4, 6}));
    EXPECT_EQ(scaleVector(-2, of({1, 0.5})).elements(), (std::vector<double>{-2, -1}));
    VectorPropio copy = v;
    copy[0] = 0;
    EXPECT_EQ(v[0], 9.5);
}

TEST(VectorPropio, AddsTheShorterIntoTheMiddleOfTheLonger) {
    EXPECT_EQ(addCentered(of({1, 1, 1, 1, 1}), of({1, 2, 3})).elements(), (std::vector<double>{1, 2, 3, 4, 1}));
    // The shorter starts at half the difference in length, rounded down: (7 - 4) / 2 = 1, so the
    // odd zero falls at the end. Which argument is longer does not matter.
    EXPECT_EQ(addCentered(of({1, 1, 1, 1}), of({0, 0, 0, 0, 0, 0, 0})).elements(),
              (std::vector<double>{0, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(addCentered(of({1, 2}), of({3, 4})).elements(), (std::vector<double>{4, 6}));
}
