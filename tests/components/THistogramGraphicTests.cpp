#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "components/THistogramGraphic.h"

namespace zazudi::components {
namespace {

class Values : public THistogramGraphic::IHistogramValues {
public:
    explicit Values(std::vector<double> values) : values_(std::move(values)) {}
    int count() const override { return static_cast<int>(values_.size()); }
    double value(int i) const override { return values_[static_cast<std::size_t>(i)]; }

private:
    std::vector<double> values_;
};

TEST(THistogramGraphicTest, ChartLiesBelowTheTitleWithinTheFrame) {
    EXPECT_EQ(THistogramGraphic::chartArea(QSizeF(300, 200)), QRectF(4, 20, 292, 175));
    EXPECT_EQ(THistogramGraphic::chartArea(QSizeF(10, 10)), QRectF(4, 20, 42, 25));
}

// Hostile values and settings draw without hanging or failing, at any size.
TEST(THistogramGraphicTest, DrawsWhateverItIsGiven) {
    const double inf = std::numeric_limits<double>::infinity();
    const Values values({0.8, 0.81, std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e308, -1e308});
    THistogramGraphic chart;
    chart.control().setValues(&values);
    chart.control().setTitle("RR");
    for (const double binSize : {0.01, 0.0, -1.0, 1e-12}) {
        chart.control().setMaxValue(2.0);
        chart.control().setBinSize(binSize);
        for (const QSize size : {QSize(300, 200), QSize(1, 1), QSize(4000, 60)})
            EXPECT_EQ(chart.renderImage(size).size(), size);
    }
    chart.control().setScaleInterval(-0.1);
    EXPECT_FALSE(chart.renderImage(QSize(300, 200)).isNull());
    chart.control().setScaleInterval(std::numeric_limits<double>::quiet_NaN());
    chart.control().setNumberFormat("");
    EXPECT_FALSE(chart.renderImage(QSize(300, 200)).isNull());
}

} // namespace
} // namespace zazudi::components
