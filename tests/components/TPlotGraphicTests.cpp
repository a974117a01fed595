/*
 * Checks that the 2D and 3D plot widgets pass mouse input on to their controls and can render
 * whatever data, limits and intervals they hold. The mouse tests send events in widget pixels and
 * read the state or a signal counter afterwards. The drawing tests feed in NaN, infinities and
 * extreme numbers, then assert little more than the image size, because returning at all is the
 * main result.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <limits>
#include <vector>

#include "PlotFixture.h"
#include "components/TPlot3DGraphic.h"
#include "components/TPlotGraphic.h"

namespace zazudi::components {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The widget hands the control paint-area pixels: a press 10 px left of the paint area's plot (at
// widget x 4 + 30) starts the zoom, and 10 px to the right narrow the default range by 20/292 a side.
TEST(TPlotGraphicTest, ZoomDragReachesTheControlInPaintAreaPixels) {
    TPlotGraphic chart;
    chart.control().setInteraction(TPlotGraphic::giZoom);
    send(chart, QEvent::MouseButtonPress, QPoint(34, 100), Qt::LeftButton);
    send(chart, QEvent::MouseMove, QPoint(44, 100), Qt::NoButton);
    send(chart, QEvent::MouseButtonRelease, QPoint(44, 100), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(chart.state().xMin, -1 + 20.0 / 292);
    EXPECT_DOUBLE_EQ(chart.state().xMax, 1 - 20.0 / 292);
    EXPECT_FALSE(chart.control().zooming());
}

TEST(TPlotGraphicTest, DoubleClickOnThePaintAreaIsReported) {
    TPlot3DGraphic chart;
    int doubleClicks = 0;
    QObject::connect(&chart, &ChartPanelWidget::doubleClicked, [&] { ++doubleClicks; });
    send(chart, QEvent::MouseButtonDblClick, QPoint(100, 100), Qt::LeftButton);
    send(chart, QEvent::MouseButtonDblClick, QPoint(100, 5), Qt::LeftButton);  // on the title
    EXPECT_EQ(doubleClicks, 1);
}

// Hostile values and ranges draw in every style and size without hanging or failing.
TEST(TPlotGraphicTest, DrawsWhateverItIsGiven) {
    // Usable points stand before and after the broken ones, so drawing has to carry on past NaN
    // and infinity. The source is declared before the chart and therefore outlives it.
    const VectorPlotValues values({{0.8, 0.8}, {kNaN, 1}, {1, kInf}, {-kInf, 0}, {1e308, -1e308}, {0.9, 0.7}});
    TPlotGraphic chart;
    chart.control().setValues(&values);
    chart.control().setNumberFormat("0.000", "hh:mm");
    for (const int style : {0, 1, 2, 9}) {
        chart.control().setStyle(style);
        // An ordinary range, one of zero width, an infinite one, and one so narrow that dividing
        // 1e308 by its width overflows to infinity. With four styles and three sizes this makes 48
        // renderings.
        for (const auto& [lo, hi] : std::vector<std::pair<double, double>>{{0, 2}, {1, 1}, {-kInf, kInf}, {0, 1e-300}}) {
            chart.control().setXValueLimits(lo, hi);
            chart.control().setYValueLimits(lo, hi);
            for (const QSize size : {QSize(300, 200), QSize(1, 1), QSize(3000, 80)})
                EXPECT_EQ(chart.renderImage(size).size(), size);
        }
    }
    // Neither value can step forward along a scale: adding NaN gives NaN, and adding -1 moves away
    // from the end.
    chart.control().setScaleInterval(kNaN, -1);
    EXPECT_FALSE(chart.renderImage(QSize(300, 200)).isNull());
}

TEST(TPlot3DGraphicTest, DrawsWhateverItIsGiven) {
    const GridPlot3DValues values({0, kNaN, 0.25, 0.5}, {{0.001, kInf, 0.002, kNaN}, {kNaN, 0.003, -1e308, 1e308}});
    TPlot3DGraphic chart;
    chart.control().setValues(&values);
    chart.control().setXValueLimits(0, 0.5);
    chart.control().setYValueLimits(0, 1);
    chart.control().setZValueLimits(0, 0.005);
    chart.control().setNumberFormat("0.00", "hh:mm", "0.000");
    for (const int style : {0, 1}) {
        chart.control().setStyle(style);
        for (const QSize size : {QSize(600, 400), QSize(1, 1), QSize(250, 250)})
            EXPECT_EQ(chart.renderImage(size).size(), size);
    }
    // A step of 0 stays in place, and one of 1e-300 is lost when added to a number such as 0.001,
    // so a scale loop cannot count on reaching its end by adding the interval.
    chart.control().setScaleInterval(0, kInf, 1e-300);
    EXPECT_FALSE(chart.renderImage(QSize(600, 400)).isNull());
}

} // namespace
} // namespace zazudi::components
