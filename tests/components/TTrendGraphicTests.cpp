/*
 * Drives the trend widget with Qt mouse, key and wheel events and checks how it turns them into
 * picture pixels, selections and time windows. The fixture's series has one sample a day for days
 * 0 to 252, and the plot is 252 pixels wide from picture column 40, so a column x stands for day x
 * - 40. Counters connected to the widget's signals show how often a selection or double click was
 * reported. The last test leaves the fixture aside and renders broken series and limits.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "TrendFixture.h"
#include "components/TTrendGraphic.h"

namespace zazudi::components {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The panel's picture starts at (4, 20): picture pixel (x, y) is panel pixel (x + 4, y + 20).
class TTrendGraphicTest : public ::testing::Test {
protected:
    TTrendGraphicTest() {
        std::vector<double> times;
        for (int i = 0; i <= 252; ++i) times.push_back(i);
        values_ = std::make_unique<test::VectorTrend>(times, times);
        // The counters are connected before the series is attached, so a selection made while
        // attaching would be counted too.
        QObject::connect(&chart_, &TTrendGraphic::selectTime, [this] { ++selections_; });
        QObject::connect(&chart_, &ChartPanelWidget::doubleClicked, [this] { ++doubleClicks_; });
        chart_.control().setValues(values_.get());
        chart_.show();
    }

    // Takes picture coordinates and adds the panel offset, so a negative y reaches the title strip
    // above the picture. It sends just the one event, so a test spells out the whole press, move
    // and release sequence.
    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at(x + 4, y + 20);
        QMouseEvent event(type, at, chart_.mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(&chart_, &event);
    }

    // Declared before the chart, so it is destroyed after the chart that was given its address.
    std::unique_ptr<test::VectorTrend> values_;
    TTrendGraphic chart_;
    int selections_ = 0;
    int doubleClicks_ = 0;
};

TEST_F(TTrendGraphicTest, PictureLiesBelowTheTitle) {
    EXPECT_EQ(chart_.size(), QSize(300, 200));
    // Right and bottom are exclusive: 296 - 4 gives the width of 292 and 195 - 20 the height of
    // 175. The borders of 8 columns and 25 rows stay fixed, so 600 x 300 leaves 592 x 275.
    EXPECT_EQ(chart_.paintBox(), (ChartRect{4, 20, 296, 195}));
    EXPECT_EQ(chart_.control().pictureWidth(), 292);
    chart_.resize(600, 300);
    EXPECT_EQ(chart_.control().pictureWidth(), 592);
    EXPECT_EQ(chart_.control().pictureHeight(), 275);
}

TEST_F(TTrendGraphicTest, ClickSelectsASample) {
    mouse(QEvent::MouseButtonPress, 150, 50);
    mouse(QEvent::MouseButtonRelease, 150, 50);
    // Column 150 less the plot's left edge at 40 is day 110.
    EXPECT_EQ(chart_.state().selectedTime, 110.0);
    EXPECT_EQ(selections_, 1);
}

// The click comes before the release, so a range selection ends at the middle of its window.
TEST_F(TTrendGraphicTest, RangeSelectionEndsOnTheMiddleOfItsWindow) {
    mouse(QEvent::MouseButtonPress, 100, 50);
    mouse(QEvent::MouseMove, 200, 50);
    mouse(QEvent::MouseButtonRelease, 200, 50);
    EXPECT_EQ(chart_.state().viewStart, 60.0);
    EXPECT_EQ(chart_.state().viewEnd, 160.0);
    // The click at column 200 picks day 160, and ending the range then replaces it with the middle
    // of 60 and 160. In the opposite order the click would be read against the narrowed window,
    // where column 200 is about day 123.
    EXPECT_EQ(chart_.state().selectedTime, 110.0);
}

TEST_F(TTrendGraphicTest, PressOnTheTitleStripDoesNothing) {
    // Row -10 is panel row 10, inside the 20-row title strip.
    mouse(QEvent::MouseButtonPress, 150, -10);
    mouse(QEvent::MouseButtonRelease, 150, -10);
    EXPECT_FALSE(chart_.state().rangeSelecting);
    EXPECT_EQ(selections_, 0);
}

TEST_F(TTrendGraphicTest, DoubleClickIsReported) {
    mouse(QEvent::MouseButtonPress, 150, 50);
    mouse(QEvent::MouseButtonRelease, 150, 50);
    // Qt sends the second press of a double click as MouseButtonDblClick, followed by its own
    // release.
    mouse(QEvent::MouseButtonDblClick, 150, 50);
    mouse(QEvent::MouseButtonRelease, 150, 50);
    EXPECT_EQ(doubleClicks_, 1);
}

TEST_F(TTrendGraphicTest, KeypadPlusZoomsAndThePlainPlusPassesOn) {
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
    QApplication::sendEvent(&chart_, &plain);
    EXPECT_FALSE(plain.isAccepted());
    EXPECT_EQ(chart_.state().viewEnd, 252.0);
    QKeyEvent keypad(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
    QApplication::sendEvent(&chart_, &keypad);
    // The width shrinks from 252 to 189 days, three quarters, and the 63 days removed are split
    // evenly, 31.5 at each end.
    EXPECT_EQ(chart_.state().viewStart, 31.5);
    EXPECT_EQ(chart_.state().viewEnd, 220.5);
}

// Over the time scale (picture row 160), Shift and a forward notch narrow the window by 30 / 292 of
// its width at each end.
TEST_F(TTrendGraphicTest, ShiftWheelOverTheTimeScaleZooms) {
    const QPointF at(100 + 4, 160 + 20);
    QWheelEvent event(at, chart_.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart_, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_DOUBLE_EQ(chart_.state().viewStart, 252.0 * 30 / 292);
    EXPECT_DOUBLE_EQ(chart_.state().viewEnd, 252.0 - 252.0 * 30 / 292);
}

TEST_F(TTrendGraphicTest, WheelOverThePlotPassesOn) {
    // Given in panel pixels: (150, 70) is picture pixel (146, 50), inside the plot. The event is
    // left unaccepted there, so a parent could use it to scroll.
    QWheelEvent event(QPointF(150, 70), QPointF(150, 70), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart_, &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(chart_.state().viewStart, 0.0);
}

// Hostile series and windows draw and return, at any size, in both styles.
TEST(TTrendGraphicDrawTest, DrawsWhateverItIsGiven) {
    // The NaN among the times breaks their order for any search by time, and the span from -1e308
    // to 1e308 overflows to infinity when subtracted.
    const test::VectorTrend values({1, 2, 3, 4, kNaN, 6, 7}, {1, kInf, kNaN, 3, 4, -1e308, 1e308});
    TTrendGraphic chart;
    chart.control().setValues(&values);
    chart.control().normalize();
    chart.control().setSelectedTime(4.5);
    chart.control().setTitle("RR");
    for (const auto style : {TTrendGraphic::gsLine, TTrendGraphic::gsBar}) {
        chart.control().setStyle(style);
        for (const QSize size : {QSize(300, 200), QSize(1, 1), QSize(4000, 60)})
            EXPECT_EQ(chart.renderImage(size).size(), size);
    }
    chart.control().setValueLimits(-kInf, kNaN);
    // The limits are given in reverse, so the window has a negative width.
    chart.control().setTimeLimits(1e300, -1e300);
    EXPECT_FALSE(chart.renderImage(QSize(300, 200)).isNull());
    chart.control().setNumberFormat("");
    chart.control().setValueLimits(0.0, 1e-300);
    chart.control().setTimeLimits(0.0, 1e-300);
    EXPECT_FALSE(chart.renderImage(QSize(300, 200)).isNull());
}

} // namespace
} // namespace zazudi::components
