// What the report's graphic views put where: full-disclosure traces in their own strips and none
// past the recording's end, histogram bars over their bins at their counts' heights, the 3-D
// view's depth of 40 mm, printed scale labels apart from one another on a white ground, printed
// traces reaching a PDF as a 1-bit image, a printed strip's calibration pulse, and its heart rate
// clear of the traces.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "MemorySignal.h"
#include "TracePixels.h"
#include "analysis/TTrend.h"
#include "components/ChartScalePainter.h"
#include "components/HistogramRenderer.h"
#include "report/graphics/TfrxEcgView.h"
#include "report/graphics/TfrxFullDisclosureView.h"
#include "report/graphics/TfrxHistogramView.h"
#include "report/graphics/TfrxPlot3DView.h"
#include "report/graphics/TfrxPlotView.h"
#include "report/graphics/TfrxTrendView.h"
#include "signal/TChannel.h"

namespace zazudi::report::graphics {
namespace {

using test::MemorySignal;

const QColor kTrace(Qt::black);

// Draws the view over the whole of a width x height image at 100 %.
QImage drawAtFullSize(const TfrxCustomGraphicView& view, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    view.draw(painter, engine::DrawContext{QRectF(0, 0, width, height)});
    return image;
}

std::vector<int> traceRows(const QImage& image, int x, int top, int bottom) {
    return test::rowsOfColour(image, kTrace, x, top, bottom);
}

// Two channels, 10 s at 250 Hz (blocks of a second): the first swings +-50 every sample, the
// second stays at 0. `seconds` of them are recorded.
std::unique_ptr<MemorySignal> twoChannels(int seconds) {
    std::vector<std::vector<signed char>> samples(2, std::vector<signed char>(static_cast<std::size_t>(seconds) * 250));
    for (std::size_t i = 0; i < samples[0].size(); ++i) samples[0][i] = static_cast<signed char>(i % 2 == 0 ? 50 : -50);
    auto signal = std::make_unique<MemorySignal>(std::move(samples), 250, 250);
    for (int c = 0; c < 2; ++c) signal->getChannel(c)->setRange(-2.5, 2.5);
    return signal;
}

// One line of two 60-pixel strips: the swinging channel fills the middle of the first strip, the
// flat one is a single row in the middle of the second; neither crosses into the other's strip.
TEST(GraphicViewPixels, FullDisclosureTracesStayInTheirStrips) {
    const std::unique_ptr<MemorySignal> signal = twoChannels(10);
    TfrxFullDisclosureView view("Page");
    view.setLineCount(1);
    view.setLineLength(10.0);
    view.setGain(2.0);
    view.setSignal(*signal, {1, 1});
    const QImage page = drawAtFullSize(view, 400, 120);
    for (int x = 0; x < 400; x += 7) {
        const std::vector<int> first = traceRows(page, x, 0, 60);
        ASSERT_FALSE(first.empty()) << x;
        EXPECT_LT(first.front(), 20) << x;
        EXPECT_GT(first.back(), 45) << x;
        EXPECT_EQ(traceRows(page, x, 60, 120), std::vector<int>{90}) << x;
    }
}

// The last page of a recording that ends 4 s into its second line: that line's trace stops there
// and its third line is blank.
TEST(GraphicViewPixels, FullDisclosureDrawsNoFlatTracePastTheRecordingsEnd) {
    const std::unique_ptr<MemorySignal> signal = twoChannels(14);
    TfrxFullDisclosureView view("Page");
    view.setLineCount(3);
    view.setLineLength(10.0);
    view.setSignal(*signal, {0, 1});
    ASSERT_EQ(view.copiedSignal()->count(), 3500);
    const QImage page = drawAtFullSize(view, 500, 150);
    EXPECT_FALSE(traceRows(page, 150, 50, 100).empty());
    EXPECT_TRUE(traceRows(page, 220, 50, 100).empty());
    EXPECT_TRUE(traceRows(page, 480, 50, 100).empty());
    for (int x = 0; x < 500; x += 5) EXPECT_TRUE(traceRows(page, x, 100, 150).empty()) << x;
}

// Ten values in the first of four bins, five in the third: the first bar rises from the axis, the
// third to half its height (within a pixel), the second and fourth bins stay empty.
TEST(GraphicViewPixels, HistogramBarsStandOverTheirBinsAtTheirCountsHeights) {
    TfrxHistogramView view("Histogram");
    view.setMinValue(0.0);
    view.setMaxValue(2.0);
    view.setBinSize(0.5);
    analysis::TTrend series;
    for (int i = 0; i < 10; ++i) series.add(i, 0.25);
    for (int i = 0; i < 5; ++i) series.add(10 + i, 1.25);
    view.setValues(series);
    ASSERT_EQ(view.chartState().bins, (std::vector<int>{10, 0, 5, 0}));
    const QImage chart = drawAtFullSize(view, 400, 200);
    // Above the axis band, measured in the view's font (its labels are black too).
    components::HistogramState look;
    look.fontPixelSize = 10;
    components::ChartScalePainter::fitStrips(look, &chart);
    const int base = 200 - look.bottomStripHeight;
    const std::vector<int> tallest = traceRows(chart, 50, 0, base);
    const std::vector<int> half = traceRows(chart, 250, 0, base);
    ASSERT_GT(tallest.size(), 100U);
    ASSERT_FALSE(half.empty());
    // Both stand on the axis, solid from there up; the tallest leaves one count's room above it.
    EXPECT_EQ(tallest.back(), base - 1);
    EXPECT_EQ(half.back(), base - 1);
    EXPECT_EQ(tallest.back() - tallest.front() + 1, static_cast<int>(tallest.size()));
    EXPECT_EQ(static_cast<int>(tallest.size()), base * 10 / 11);
    EXPECT_NEAR(static_cast<double>(half.size()), tallest.size() / 2.0, 1.0);
    for (const int x : {150, 350}) EXPECT_TRUE(traceRows(chart, x, 0, base).empty()) << x;
}

// The depth is 40 mm of the view at any zoom and on paper, and the scale strips grow with the font.
TEST(GraphicViewPixels, Plot3DDepthIsFortyMillimetresOfTheView) {
    TfrxPlot3DView view("Surface");
    view.setBounds(QRectF(0, 0, 100 * 3.6, 50 * 3.6));  // 100 x 50 mm
    struct Case {
        double scale;  // device pixels per report unit
        bool printing;
        int depthX;
        int depthY;
    };
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const Case& c : {Case{1.0, false, 144, 144}, Case{2.0, false, 288, 288}, Case{0.5, false, 72, 72}}) {
        const QRect device(0, 0, static_cast<int>(360 * c.scale), static_cast<int>(180 * c.scale));
        const components::Plot3DState state =
            view.drawnState(painter, device, engine::DrawContext{view.bounds(), c.scale, c.scale, c.printing});
        EXPECT_EQ(state.depthX, c.depthX) << c.scale;
        EXPECT_EQ(state.depthY, c.depthY) << c.scale;
        EXPECT_FALSE(state.shadedStrips);
        EXPECT_EQ(state.fontPixelSize, static_cast<int>(10 * c.scale));
        EXPECT_GT(state.leftStripWidth, state.fontPixelSize);
        EXPECT_GT(state.bottomStripHeight, state.fontPixelSize);
    }
}

constexpr double kPrintDpi = 1200.0;

// The view printed at 1200 dpi into an image of its size; look: the strips it was drawn with.
QImage drawPrinted(const TfrxCustomGraphicView& view, components::ChartScaleLook& look, std::string_view pattern) {
    const double scale = kPrintDpi / 25.4 / TfrxCustomGraphicView::kUnitsPerMillimetre;
    QImage image(static_cast<int>(view.bounds().width() * scale), static_cast<int>(view.bounds().height() * scale),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(kPrintDpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(kPrintDpi / 0.0254 + 0.5));
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.scale(scale, scale);
    const engine::DrawContext context{view.bounds(), scale, scale, true};
    view.draw(painter, context);
    TfrxCustomGraphicView::fitChartScales(look, painter, context, pattern);
    return image;
}

// The lengths of the runs of rows (or columns) of the area that hold anything but white: each is
// one label where labels stand apart on a white ground; labels running into each other, or a
// shading across the strip, make a run longer than a label.
std::vector<int> inkRuns(const QImage& image, const QRect& area, bool rows) {
    std::vector<int> runs;
    int run = 0;
    const int lines = rows ? area.height() : area.width();
    const int span = rows ? area.width() : area.height();
    for (int i = 0; i <= lines; ++i) {
        bool ink = false;
        for (int j = 0; i < lines && j < span && !ink; ++j) {
            const QPoint p = rows ? QPoint(area.left() + j, area.top() + i) : QPoint(area.left() + i, area.top() + j);
            ink = qGray(image.pixel(p)) < 0xF0;
        }
        if (ink) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// Printed, the trend's, the plot's and the histogram's labels keep to their strips in their own
// lines: the value labels one above the other with white between them, the bottom labels side by
// side, and nothing shades the strips.
TEST(GraphicViewPixels, PrintedScaleLabelsStandApartOnWhite) {
    analysis::TTrend series;
    for (int i = 0; i <= 60; ++i) series.add(i * 60.0, 0.4 + 0.001 * i);
    TfrxTrendView trend("Trend");
    trend.setBounds(QRectF(0, 0, 120 * 3.6, 25 * 3.6));
    trend.setValues(0.0, series);
    trend.chartState().setTimeLimits(0.0, 1.0 / 24.0);
    trend.chartState().setValueLimits(0.0, 0.8);
    trend.chartState().setScaleInterval(1.0 / 48.0, 0.1);

    const double xs[] = {0.8, 0.9, 1.0};
    TfrxPlotView plot("Lorenz");
    plot.setBounds(QRectF(0, 0, 30 * 3.6, 25 * 3.6));
    plot.setValues(3, xs, xs);
    plot.chartState().setXValueLimits(0.0, 2.0);
    plot.chartState().setYValueLimits(0.0, 2.0);
    plot.chartState().setScaleInterval(0.1, 0.1);

    TfrxHistogramView histogram("Histogram");
    histogram.setBounds(QRectF(0, 0, 30 * 3.6, 25 * 3.6));
    histogram.setMinValue(0.0);
    histogram.setMaxValue(1.0);
    histogram.setBinSize(0.01);
    histogram.setScaleInterval(0.1);
    histogram.setValues(series);

    struct Case {
        const TfrxCustomGraphicView* view;
        std::string_view pattern;
        bool leftStrip;
    };
    for (const Case& c : {Case{&trend, "0.0", true}, Case{&plot, "0.0", true}, Case{&histogram, "", false}}) {
        components::ChartScaleLook look;
        const QImage image = drawPrinted(*c.view, look, c.pattern);
        const int font = look.fontPixelSize;
        ASSERT_GT(font, 100) << c.view->name();  // 8 points at 1200 dpi
        const int stripTop = image.height() - look.bottomStripHeight;
        const int left = c.leftStrip ? look.leftStripWidth : 0;
        if (c.leftStrip) {
            // Left of the ticks.
            const std::vector<int> values =
                inkRuns(image, QRect(0, 0, left - components::ChartScalePainter::kTickLength, stripTop), true);
            EXPECT_GE(values.size(), 3U) << c.view->name();
            for (const int run : values) EXPECT_LE(run, font) << c.view->name();
        }
        // Below the marks' ends.
        const int marksEnd = c.leftStrip ? stripTop + components::ChartScalePainter::kTickLength : stripTop + 5;
        const std::vector<int> bottom =
            inkRuns(image, QRect(left, marksEnd, image.width() - left, image.height() - marksEnd), false);
        EXPECT_GE(bottom.size(), 2U) << c.view->name();
        for (const int run : bottom) EXPECT_LE(run, 5 * font) << c.view->name();  // "00:00:00" at most
    }
}

// Printed on the 300-dpi trace grid, a page's black columns on white go to the PDF as one 1-bit
// image rather than an operator per column: a 40-line page stays small.
TEST(GraphicViewPixels, PrintedFullDisclosureReachesAPdfAsAOneBitImage) {
    const std::unique_ptr<MemorySignal> signal = twoChannels(400);
    TfrxFullDisclosureView view("Page");
    view.setBounds(QRectF(0, 0, 190 * 3.6, 255 * 3.6));
    view.setLineCount(40);
    view.setLineLength(10.0);
    view.setSignal(*signal, {1, 1});
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&pdf);
        const double scale = 1200.0 / 25.4 / 3.6;
        painter.scale(scale, scale);
        view.draw(painter, engine::DrawContext{view.bounds(), scale, scale, true, engine::DrawContext::kPrintTraceDpi});
    }
    EXPECT_TRUE(file.data().contains("/BitsPerComponent 1"));
    EXPECT_LT(file.size(), 200000);
}

// Whether any pixel of the columns [left, right) between the rows [top, bottom) is dark.
bool anyDark(const QImage& image, int left, int right, int top, int bottom) {
    for (int x = std::max(0, left); x < std::min(right, image.width()); ++x)
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100) return true;
        }
    return false;
}

// The first and last rows of the columns [left, right) that hold a dark pixel; {-1, -1} for none.
std::pair<int, int> darkRows(const QImage& image, int left, int right) {
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() >= 100 || c.green() >= 100 || c.blue() >= 100) continue;
            if (rows.first < 0) rows.first = y;
            rows.second = y;
            break;
        }
    return rows;
}

// An event page's strip printed at 300 dpi, as the printer and the PDF get it: the flat trace
// carries its 1-mV pulse at the right end, 10 mm high at 1 mV/cm. The pulse was drawn only where
// samples were squeezed into fewer pixels, which a printed page never does, so no printed or PDF
// strip had one.
TEST(GraphicViewPixels, APrintedStripCarriesItsCalibrationPulse) {
    MemorySignal signal({std::vector<signed char>(2500, 0)}, 250, 250);
    signal.getChannel(0)->setRange(-2.5, 2.5);
    TfrxEcgView view("Strip");
    view.singleColumn = true;
    view.showGrid = false;
    view.showTimeLabels = false;
    // 7.2 s on 180 mm, 25 mm/s: some 2,100 columns for 1,800 samples, more pixels than samples as on
    // paper.
    view.setDuration(7.2);
    view.setBounds(QRectF(0, 0, 180 * 3.6, 40 * 3.6));
    view.setSignal(signal, nullptr, {1});
    const double scale = engine::DrawContext::kPrintTraceDpi / 25.4 / 3.6;
    const double pxPerMm = scale * 3.6;
    QImage image(static_cast<int>(180 * pxPerMm), static_cast<int>(40 * pxPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        view.draw(painter, engine::DrawContext{view.bounds(), scale, scale, true, engine::DrawContext::kPrintTraceDpi});
    }
    const auto mm = [pxPerMm](double millimetres) { return static_cast<int>(millimetres * pxPerMm); };
    // Mid-strip the trace is one flat line, a trace's width deep.
    const std::pair<int, int> trace = darkRows(image, mm(40), mm(140));
    ASSERT_GE(trace.first, 0);
    EXPECT_LT(trace.second - trace.first, mm(1));
    // Over the strip's last 8 mm the pulse stands 10 mm tall across the trace.
    const std::pair<int, int> pulse = darkRows(image, mm(172), mm(180));
    EXPECT_NEAR(pulse.second - pulse.first, mm(10), mm(1));
    EXPECT_LT(pulse.first, trace.first);
    EXPECT_GT(pulse.second, trace.second);
}

// A lead swinging past the strip's top every sample fills the strip's top right with trace: the
// heart rate written there stands on a white plate, where the trace ran through its digits
// ("66 bpm" of record 119's event strips).
TEST(GraphicViewPixels, TheHeartRateStandsClearOfTheTrace) {
    std::vector<signed char> swing(2500);
    for (std::size_t i = 0; i < swing.size(); ++i) swing[i] = static_cast<signed char>(i % 2 == 0 ? 120 : -120);
    MemorySignal signal({swing}, 250, 250);
    signal.getChannel(0)->setRange(-2.5, 2.5);
    TfrxEcgView view("Strip");
    view.singleColumn = true;
    view.showGrid = false;
    view.showTimeLabels = false;
    view.setVerticalScale(0.5);
    const std::vector<StripBeat> beats{{1.0, 1.0}, {2.0, 1.0}, {3.0, 1.0}, {4.0, 1.0}};
    StripBeatList list(beats, &signal);
    view.setSignal(signal, &list, {1});
    view.setBounds(QRectF(0, 0, 800, 200));
    QImage image(800, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view.draw(painter, engine::DrawContext{QRectF(0, 0, 800, 200)});
    }
    // Left of the calibrator's columns, right of where the trace alone stands.
    int white = 0;
    for (int x = 740; x < 780; ++x)
        for (int y = 0; y < 25; ++y) white += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    EXPECT_TRUE(anyDark(image, 600, 700, 0, 25));
    EXPECT_GT(white, 100);
}

} // namespace
} // namespace zazudi::report::graphics
