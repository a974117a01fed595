/*
 * Checks how HistogramControl counts values into bins and when it asks for a redraw. Values come
 * from a HistogramValues source, which the control reads again when the range or the bin size
 * changes, or singly through addValue. The fixture hands the control a callback that counts
 * redraws, and the tests read the resulting bins and range from state().
 */
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "components/HistogramControl.h"
#include "components/HistogramValues.h"

namespace zazudi::components {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The control is given the address of such a source and reads it again later, so the object has to
// outlive that use; here it is a local of the test.
class VectorValues : public HistogramValues {
public:
    explicit VectorValues(std::vector<double> values) : values_(std::move(values)) {}
    int count() const override { return static_cast<int>(values_.size()); }
    double value(int i) const override { return values_[static_cast<std::size_t>(i)]; }

private:
    std::vector<double> values_;
};

class HistogramControlTest : public ::testing::Test {
protected:
    int total() const {
        const std::vector<int>& bins = control_.state().bins;
        return std::accumulate(bins.begin(), bins.end(), 0);
    }

    // Declared before control_ so that the counter is initialised before the callback that
    // increments it exists.
    int redraws_ = 0;
    HistogramControl control_{[this] { ++redraws_; }};
};

// The range 0 to 1 in steps of 0.1 gives one bin fewer than the ten steps.
TEST_F(HistogramControlTest, StartsWithTheDefaultNineBins) {
    EXPECT_EQ(control_.state().bins, std::vector<int>(9, 0));
    EXPECT_EQ(control_.state().numberFormat, "0.0");
}

TEST_F(HistogramControlTest, SetValuesCountsAndRedraws) {
    // The expected counts fit nine bins stretched over the whole range: 0.99 x 9 = 8.91 falls in
    // bin 8 and 0.15 x 9 = 1.35 in bin 1.
    const VectorValues values({0.05, 0.15, 0.16, 0.99, 1.0, -0.01, -0.2});
    control_.setValues(&values);
    // 1.0 is the maximum and -0.2 lies more than a bin below the minimum; -0.01 truncates into bin 0.
    EXPECT_EQ(control_.state().bins, (std::vector<int>{2, 2, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(redraws_, 1);
}

TEST_F(HistogramControlTest, NonFiniteValuesAreDropped) {
    // Converting NaN or an infinity to an int is undefined, so they must be gone before a bin
    // index is computed.
    const VectorValues values({kNaN, kInf, -kInf, 0.5});
    control_.setValues(&values);
    EXPECT_EQ(total(), 1);
}

TEST_F(HistogramControlTest, RangeSettersKeepTheRangeAscending) {
    control_.setMinValue(2.0);  // not below the maximum 1
    EXPECT_EQ(control_.state().minValue, 0.0);
    // The maximum goes up first, since a minimum that is not below the current maximum is refused,
    // not clamped.
    control_.setMaxValue(3.0);
    control_.setMinValue(2.0);
    EXPECT_EQ(control_.state().minValue, 2.0);
    EXPECT_EQ(control_.state().maxValue, 3.0);
    control_.setMinValue(kNaN);
    control_.setMaxValue(kNaN);
    EXPECT_EQ(control_.state().minValue, 2.0);
    EXPECT_EQ(control_.state().maxValue, 3.0);
    EXPECT_EQ(redraws_, 0);  // the range setters recount without redrawing
}

TEST_F(HistogramControlTest, RangeChangeRecountsTheSource) {
    const VectorValues values({0.5, 1.5, 2.5});
    control_.setValues(&values);
    EXPECT_EQ(total(), 1);
    control_.setMaxValue(3.0);
    EXPECT_EQ(total(), 3);
}

TEST_F(HistogramControlTest, RrBinning) {
    const VectorValues values({0.8, 0.8, 0.81});
    control_.setMaxValue(2.0);
    control_.setBinSize(0.01);
    control_.setValues(&values);
    // 2 / 0.01 less one gives 199 bins, and 0.8 x 199 / 2 = 79.6 lands in bin 79.
    ASSERT_EQ(control_.state().bins.size(), 199U);
    EXPECT_EQ(control_.state().bins[79], 2);
    EXPECT_EQ(control_.state().bins[80], 1);
}

struct BadBinSizeCase {
    std::string name;
    double binSize;
};

class HistogramBadBinSizeTest : public HistogramControlTest, public ::testing::WithParamInterface<BadBinSizeCase> {};

// The source stays attached while there are no bins, so a valid size brings its one value back;
// the value passed to addValue is not kept.
TEST_P(HistogramBadBinSizeTest, GivesNoBinsInsteadOfAHugeAllocation) {
    const VectorValues values({0.5});
    control_.setValues(&values);
    control_.setBinSize(GetParam().binSize);
    EXPECT_TRUE(control_.state().bins.empty());
    control_.addValue(0.5);  // nowhere to count: dropped
    EXPECT_TRUE(control_.state().bins.empty());
    control_.setBinSize(0.1);
    EXPECT_EQ(total(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HistogramBadBinSizeTest,
                         ::testing::Values(BadBinSizeCase{"Zero", 0.0}, BadBinSizeCase{"Negative", -0.1},
                                           BadBinSizeCase{"NaN", kNaN}, BadBinSizeCase{"CountBeyondAnInt", 1e-12},
                                           BadBinSizeCase{"LargerThanTheRange", 2.0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HistogramControlTest, AddValueAndClearDoNotRedraw) {
    control_.addValue(0.55);
    control_.addValue(1.0);
    EXPECT_EQ(control_.state().bins[4], 1);
    EXPECT_EQ(total(), 1);
    control_.clear();
    EXPECT_EQ(total(), 0);
    EXPECT_EQ(redraws_, 0);
}

TEST_F(HistogramControlTest, OnlyChangesRedraw) {
    control_.setColor(0);
    control_.setTitle("");
    control_.setBinSize(0.1);
    EXPECT_EQ(redraws_, 0);
    control_.setColor(0x808000);
    control_.setTitle("RR");
    control_.setBinSize(0.05);
    EXPECT_EQ(redraws_, 3);
    control_.setScaleInterval(0.05);
    control_.setNumberFormat("0.00");
    EXPECT_EQ(redraws_, 3);  // shown at the next updateGraphic
    control_.updateGraphic();
    EXPECT_EQ(redraws_, 4);
}

// The ST histogram's range: a mean ST level of -5.7 mm was dropped off its fixed -2.5 edge, the
// chart showing only the values that fit and no sign of the others.
TEST_F(HistogramControlTest, TakingInValuesWidensTheRangeAndCountsThemAll) {
    control_.setMaxValue(2.5);
    control_.setMinValue(-2.5);
    control_.setBinSize(0.3);
    control_.setScaleInterval(0.1);
    control_.setTakesInValues(true);
    const VectorValues depressed({-5.7, -5.6, -5.7, 0.2, 1.1});
    control_.setValues(&depressed);
    // The values of -5.7 pull the lower edge down, while the upper edge, which nothing passes,
    // stays at the 2.5 set.
    EXPECT_NEAR(control_.state().minValue, -5.7, 1e-9);
    EXPECT_DOUBLE_EQ(control_.state().maxValue, 2.5);
    EXPECT_EQ(total(), 5);
    EXPECT_GE(control_.state().bins.front(), 2);
    EXPECT_EQ(control_.state().belowScale, 0);

    // Values back inside: the range set comes back.
    const VectorValues level({-0.2, 0.1});
    control_.setValues(&level);
    EXPECT_DOUBLE_EQ(control_.state().minValue, -2.5);
    EXPECT_EQ(total(), 2);

    // One wild value past the reach is counted off the scale, and the rest keep their bins.
    const VectorValues wild({-90.0, 0.1, 0.2});
    control_.setValues(&wild);
    // The lower edge stops 10 below the -2.5 set, so -90 is counted in belowScale instead of
    // stretching the bins further.
    EXPECT_NEAR(control_.state().minValue, -12.5, 1e-9);
    EXPECT_EQ(total(), 2);
    EXPECT_EQ(control_.state().belowScale, 1);
    EXPECT_EQ(control_.state().aboveScale, 0);
}

// Without setTakesInValues the pause of 3.5 is dropped and not even counted in aboveScale.
TEST_F(HistogramControlTest, AFixedRangeStaysFixed) {
    control_.setMaxValue(2.0);
    const VectorValues pauses({0.8, 3.5});
    control_.setValues(&pauses);
    EXPECT_DOUBLE_EQ(control_.state().maxValue, 2.0);
    EXPECT_EQ(total(), 1);
    EXPECT_EQ(control_.state().aboveScale, 0);
}

TEST_F(HistogramControlTest, DetachingTheSourceKeepsEmptyBins) {
    const VectorValues values({0.5});
    control_.setValues(&values);
    // A null source detaches: the bins are emptied but keep their number.
    control_.setValues(nullptr);
    EXPECT_EQ(control_.state().bins, std::vector<int>(9, 0));
}

} // namespace
} // namespace zazudi::components
