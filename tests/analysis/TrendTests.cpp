/*
 * Pins down how plain and binned trends store, read and reset their values. A plain trend keeps
 * its points in the order of adding, while a group trend divides x by its bin width and folds y
 * into the statistic of that bin, so init must come before the first add. One parameterized suite
 * checks which bin an x falls into, and another takes each kind of statistic through filling,
 * reset and refilling. The remaining tests cover changes of layout, access outside the bins and
 * how a value written with setY mixes with later adds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TCountGroupTrend.h"
#include "analysis/TMaxGroupTrend.h"
#include "analysis/TMedianGroupTrend.h"
#include "analysis/TMinGroupTrend.h"
#include "analysis/TStDevGroupTrend.h"
#include "analysis/TSumGroupTrend.h"

using namespace zazudi::analysis;

// Points are neither sorted nor merged: x = 5 stays ahead of x = 2, and the two points at 2 remain
// separate.
TEST(TTrend, KeepsPointsAsAddedAndResetEmptiesThem) {
    TTrend trend;
    trend.add(5.0, 1.0);
    trend.add(2.0, 2.0);
    trend.add(2.0, 3.0);
    ASSERT_EQ(trend.count(), 3);
    EXPECT_EQ(trend.x(0), 5.0);
    EXPECT_EQ(trend.x(1), 2.0);
    EXPECT_EQ(trend.x(2), 2.0);
    EXPECT_EQ(trend.y(2), 3.0);
    trend.setY(1, 9.0);
    EXPECT_EQ(trend.y(1), 9.0);
    EXPECT_TRUE(trend.hasValue(2));
    EXPECT_FALSE(trend.hasValue(3));
    // Index 3 is one past the last point. The write is ignored, and a read outside the points
    // gives 0 on either side.
    trend.setY(3, 1.0);
    EXPECT_EQ(trend.y(3), 0.0);
    EXPECT_EQ(trend.y(-1), 0.0);
    trend.reset();
    EXPECT_EQ(trend.count(), 0);
}

TEST(TGroupTrend, ANewTrendHasNoBinsAndDropsEveryAdd) {
    TSumGroupTrend trend;
    EXPECT_EQ(trend.binWidth, 1.0);
    EXPECT_EQ(trend.count(), 0);
    trend.add(0.0, 5.0);
    EXPECT_EQ(trend.count(), 0);
    EXPECT_EQ(trend.y(0), 0.0);
    // A dropped add must not leave a raw point behind either.
    EXPECT_TRUE(trend.xValues.empty());
}

struct BinningCase {
    const char* name;
    double x;
    int bin;  // -1: dropped
};

// GoogleTest finds this function through the type's namespace and prints the row's name in
// failures instead of its bytes.
void PrintTo(const BinningCase& row, std::ostream* out) { *out << row.name; }

class GroupTrendBinning : public ::testing::TestWithParam<BinningCase> {};

// Truncation makes bin 0 reach below zero: -1 / 3600 becomes 0 and is counted, while -3600 / 3600
// is -1 and is dropped. At the other end 86400 / 3600 = 24 is one past the last bin, 23.
TEST_P(GroupTrendBinning, TruncatesTowardZeroAndDropsOutsideTheBins) {
    TCountGroupTrend trend;
    trend.init(3600.0, 24);
    trend.add(GetParam().x, 1.0);
    double total = 0.0;
    for (int i = 0; i < trend.count(); ++i) {
        total += trend.y(i);
        EXPECT_EQ(trend.y(i), i == GetParam().bin ? 1.0 : 0.0) << "bin " << i;
    }
    EXPECT_EQ(total, GetParam().bin < 0 ? 0.0 : 1.0);
}

// The last two rows concern the conversion to int, which C++ leaves undefined for NaN and for
// values that do not fit, so the range has to be settled before converting.
INSTANTIATE_TEST_SUITE_P(Hours, GroupTrendBinning,
                         ::testing::Values(BinningCase {"Zero", 0.0, 0}, BinningCase {"HourStart", 3600.0, 1},
                                           BinningCase {"LastBinEnd", 86399.9, 23},
                                           BinningCase {"PastTheLastBin", 86400.0, -1},
                                           BinningCase {"SlightlyNegative", -1.0, 0},
                                           BinningCase {"MinusOneWidth", -3600.0, -1},
                                           BinningCase {"NotANumber", std::numeric_limits<double>::quiet_NaN(), -1},
                                           BinningCase {"Huge", 1e300, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KindCase {
    const char* name;
    std::function<std::unique_ptr<TGroupTrend>()> make;
    std::vector<double> values;
    double expected;
    bool emptyBinHasValue = false;  // 0 is a count or a sum of nothing, and no other statistic
};

void PrintTo(const KindCase& row, std::ostream* out) { *out << row.name; }

class GroupTrendKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(GroupTrendKinds, KeepTheirStatisticCurrent) {
    auto trend = GetParam().make();
    EXPECT_EQ(trend->kind, resultKinds::trend);
    trend->init(60.0, 2);
    // At a width of 60 both 30.0 here and 59.9 after the reset truncate to bin 0, which leaves bin
    // 1 empty for the checks on empty bins.
    for (double v : GetParam().values) trend->add(30.0, v);
    EXPECT_DOUBLE_EQ(trend->y(0), GetParam().expected);
    EXPECT_EQ(trend->y(1), 0.0);  // an empty bin reads 0 in every kind
    EXPECT_TRUE(trend->hasValue(0));
    EXPECT_EQ(trend->hasValue(1), GetParam().emptyBinHasValue);
    EXPECT_FALSE(trend->hasValue(2));
    EXPECT_FALSE(trend->hasValue(-1));
    trend->reset();
    EXPECT_EQ(trend->count(), 2);
    EXPECT_EQ(trend->y(0), 0.0);
    EXPECT_EQ(trend->hasValue(0), GetParam().emptyBinHasValue);
    // The bin starts over: the same values give the same statistic, not one that still holds the first run.
    for (double v : GetParam().values) trend->add(59.9, v);
    EXPECT_DOUBLE_EQ(trend->y(0), GetParam().expected);
}

// Gives a factory and not a trend: test parameters are copied, which a unique_ptr does not allow,
// and each test gets a fresh object.
template <typename T>
std::function<std::unique_ptr<TGroupTrend>()> maker() {
    return [] { return std::make_unique<T>(); };
}

// The deviation divides by n: the eight values have mean 5 and squared differences summing to 32,
// and the root of 32 / 8 is 2. The median is the sorted value at index n / 2, so 1, 2, 3, 4 gives
// index 2, the value 3, and the six unsorted values give index 3, the value 7.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GroupTrendKinds,
    ::testing::Values(KindCase {"CountIgnoresValues", maker<TCountGroupTrend>(), {0.0, -5.0, 1.0}, 3.0, true},
                      KindCase {"Sum", maker<TSumGroupTrend>(), {1.5, -5.0, 1.0}, -2.5, true},
                      KindCase {"MinOfOne", maker<TMinGroupTrend>(), {5.0}, 5.0},
                      KindCase {"Min", maker<TMinGroupTrend>(), {5.0, 3.0, 7.0}, 3.0},
                      KindCase {"MaxOfNegatives", maker<TMaxGroupTrend>(), {-3.0, -5.0}, -3.0},
                      KindCase {"Avg", maker<TAvgGroupTrend>(), {1.0, 2.0}, 1.5},
                      KindCase {"StDevPopulation", maker<TStDevGroupTrend>(), {2, 4, 4, 4, 5, 5, 7, 9}, 2.0},
                      KindCase {"StDevOfOne", maker<TStDevGroupTrend>(), {5.0}, 0.0},
                      KindCase {"StDevOfEqual", maker<TStDevGroupTrend>(), {5.0, 5.0}, 0.0},
                      KindCase {"MedianOdd", maker<TMedianGroupTrend>(), {3, 1, 2}, 2.0},
                      KindCase {"MedianEvenTakesUpper", maker<TMedianGroupTrend>(), {1, 2, 3, 4}, 3.0},
                      KindCase {"MedianEqual", maker<TMedianGroupTrend>(), {5, 5}, 5.0},
                      KindCase {"MedianOfOne", maker<TMedianGroupTrend>(), {7}, 7.0},
                      KindCase {"MedianUnsorted", maker<TMedianGroupTrend>(), {9, 1, 8, 2, 7, 3}, 7.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TGroupTrend, ResetKeepsTheLayoutAndInitChangesIt) {
    TAvgGroupTrend trend;
    trend.init(3600.0, 24);
    trend.add(7200.0, 3.0);
    trend.reset();
    EXPECT_EQ(trend.count(), 24);
    // The x of a bin is its start: 5 * 3600 = 18000.
    EXPECT_EQ(trend.x(5), 18000.0);
    EXPECT_EQ(trend.y(2), 0.0);
    trend.init(60.0, 10);
    EXPECT_EQ(trend.count(), 10);
    EXPECT_EQ(trend.binValues.size(), 10u);
    // The sums behind the mean must be resized together with the values, or an add would index
    // them by the wrong layout.
    EXPECT_EQ(trend.binSums.size(), 10u);
    EXPECT_EQ(trend.x(3), 180.0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(trend.y(i), 0.0);
    trend.add(61.0, 8.0);
    EXPECT_EQ(trend.y(1), 8.0);
    // A negative bin count is taken as no bins.
    trend.init(60.0, -3);
    EXPECT_EQ(trend.count(), 0);
}

TEST(TGroupTrend, ReadsAndWritesOutsideTheBinsDoNothing) {
    TSumGroupTrend trend;
    trend.init(30.0, 4);
    trend.setY(-1, 5.0);
    trend.setY(4, 5.0);
    EXPECT_EQ(trend.y(-1), 0.0);
    EXPECT_EQ(trend.y(4), 0.0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(trend.y(i), 0.0);
    // Unlike y, x is worked out for an index outside the bins as well: -2 * 30 = -60.
    EXPECT_EQ(trend.x(-2), -60.0);
}

// Whether a written value survives the next add depends on what the kind computes from: the
// current value, or sums and samples kept beside it.
TEST(TGroupTrend, SetYThenAddFollowsTheKind) {
    TCountGroupTrend count;
    count.init(60.0, 1);
    count.add(1.0, 0.0);
    count.add(2.0, 0.0);
    count.setY(0, 10.0);
    count.add(3.0, 0.0);
    // The count goes on from the written value, 10 + 1.
    EXPECT_EQ(count.y(0), 11.0);

    TAvgGroupTrend average;
    average.init(60.0, 1);
    average.add(1.0, 2.0);
    average.add(2.0, 4.0);
    average.setY(0, 10.0);
    EXPECT_EQ(average.y(0), 10.0);
    average.add(3.0, 6.0);
    // The mean is rebuilt from the kept sum and count, (2 + 4 + 6) / 3 = 4, so the written 10 is
    // lost.
    EXPECT_EQ(average.y(0), 4.0);

    TMaxGroupTrend emptyMax;
    emptyMax.init(60.0, 1);
    emptyMax.setY(0, 50.0);
    emptyMax.add(1.0, 3.0);
    EXPECT_EQ(emptyMax.y(0), 3.0);  // still empty: the add replaces the written value

    TMinGroupTrend filledMin;
    filledMin.init(60.0, 1);
    filledMin.add(1.0, 8.0);
    filledMin.setY(0, 2.0);
    filledMin.add(2.0, 3.0);
    EXPECT_EQ(filledMin.y(0), 2.0);  // compares against the written value

    TMedianGroupTrend median;
    median.init(60.0, 1);
    median.add(1.0, 1.0);
    median.setY(0, 40.0);
    median.add(2.0, 3.0);
    // The written 40 is not a sample; the samples are 1 and 3, and the upper of the two is taken.
    EXPECT_EQ(median.y(0), 3.0);
    median.reset();
    EXPECT_EQ(median.y(0), 0.0);
    // Reset has to drop the samples as well as the value, or the next median would include old
    // ones.
    EXPECT_TRUE(median.binSamples[0].empty());
}
