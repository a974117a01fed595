#include <gtest/gtest.h>

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <cstdlib>
#include <limits>
#include <vector>

#include "components/ChartScalePainter.h"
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

// The columns of the image's bottom rows that hold text (dark grey to black), in runs split by three
// blank columns or more: a label's characters stay in one run, two labels that touch make one.
std::vector<int> textRunWidths(const QImage& image, int rows) {
    std::vector<bool> inked(static_cast<std::size_t>(image.width()), false);
    for (int y = image.height() - rows; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Dark and grey: the text, not a dark green bar.
            const bool dark = c.red() < 110 && c.green() < 110 && c.blue() < 110;
            const bool grey = std::abs(c.red() - c.green()) < 30 && std::abs(c.green() - c.blue()) < 30;
            if (dark && grey) inked[static_cast<std::size_t>(x)] = true;
        }
    std::vector<int> widths;
    int start = -1;
    int lastInk = -10;
    for (int x = 0; x < image.width(); ++x) {
        if (!inked[static_cast<std::size_t>(x)]) continue;
        if (x - lastInk > 3) {
            if (start >= 0) widths.push_back(lastInk - start + 1);
            start = x;
        }
        lastInk = x;
    }
    if (start >= 0) widths.push_back(lastInk - start + 1);
    return widths;
}

// A range that took in ST levels down to its reach of -12.5 mm writes "-10.4", wider than its pattern
// "0.0": labels measured by the pattern were placed so close that they ran together ("-10,4-7,8").
TEST(THistogramGraphicTest, ScaleLabelsNeverRunTogether) {
    const Values values({-30.0, -1.0, 0.2, 0.3, 1.4, 30.0});
    THistogramGraphic chart;
    chart.control().setMaxValue(2.5);
    chart.control().setMinValue(-2.5);
    chart.control().setBinSize(0.3);
    chart.control().setScaleInterval(0.1);
    chart.control().setTakesInValues(true);
    chart.control().setColor(0x008000);
    chart.control().setValues(&values);
    const QImage image = chart.renderImage(QSize(280, 120));
    const QFontMetrics metrics(ChartScalePainter::scaleFont(0));
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("-10.4"));
    const std::vector<int> runs = textRunWidths(image, 30);
    ASSERT_GE(runs.size(), 3u);
    for (const int width : runs) EXPECT_LE(width, labelWidth + 2);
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
