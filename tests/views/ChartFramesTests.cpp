#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "ChartStudy.h"
#include "components/TTrendGraphic.h"
#include "views/TFrameGraphics.h"
#include "views/TFramePR.h"
#include "views/TFrameQT.h"

// What the three chart views share: every chart is built whatever the recording start, a pick on
// any trend is reported once, a double click resets that trend alone, an empty recording leaves
// the charts empty, and letting go of the study takes the charts away.
namespace zazudi::views {
namespace {

constexpr int kChannels = 3;

template <typename Frame>
int trendsOf(int channels);
template <>
int trendsOf<TFrameGraphics>(int channels) {
    return 4 + channels;
}
template <>
int trendsOf<TFramePR>(int channels) {
    return channels;
}
template <>
int trendsOf<TFrameQT>(int channels) {
    return 2 * (channels + 1);
}

template <typename Frame>
class ChartFrames : public testing::Test {
protected:
    // The trends in the order the frame made them.
    QList<components::TTrendGraphic*> trends() { return frame_.template findChildren<components::TTrendGraphic*>(); }

    void showFrame() {
        frame_.resize(1100, 900);
        frame_.show();
        QApplication::processEvents();
    }

    Frame frame_;
};

using Frames = testing::Types<TFrameGraphics, TFramePR, TFrameQT>;
TYPED_TEST_SUITE(ChartFrames, Frames);

// An unset or unreadable recording start counts the charts' times from 0 instead of leaving the view
// without charts.
TYPED_TEST(ChartFrames, AnUnsetOrBadRecordingStartStillBuildsEveryChart) {
    for (const char* start : {"00000000000000", "20241345990000"}) {
        SCOPED_TRACE(start);
        test::ChartStudy chart(kChannels, 2.5 * 3600.0, start);
        chart.addChartResults();
        this->frame_.setStudy(&chart.study);
        const auto trends = this->trends();
        ASSERT_EQ(trends.size(), trendsOf<TypeParam>(kChannels));
        for (const components::TTrendGraphic* trend : trends) {
            EXPECT_EQ(trend->state().timeLimitStart, 0.0);
            EXPECT_DOUBLE_EQ(trend->state().timeLimitEnd, 3.0 / 24.0);
        }
        this->frame_.setStudy(nullptr);
    }
}

TYPED_TEST(ChartFrames, APickOnAnyTrendIsReportedOnceWithThatTrendsTime) {
    test::ChartStudy chart(kChannels, 2.5 * 3600.0);
    chart.addChartResults();
    this->frame_.setStudy(&chart.study);
    int k = 0;
    for (components::TTrendGraphic* trend : this->trends()) {
        SCOPED_TRACE(k);
        QSignalSpy picks(&this->frame_, &TimePickingFrame::selectTime);
        // Between two samples: the trend selects the one before.
        trend->control().setSelectedTime(this->frame_.recordingStart() + (10.0 * ++k + 5.25) / 1440.0);
        EXPECT_EQ(picks.count(), 1);
        EXPECT_EQ(this->frame_.selectedTime(), trend->state().selectedTime);
        EXPECT_LT(trend->state().selectedTime, this->frame_.recordingStart() + (10.0 * k + 5.25) / 1440.0);
    }
    this->frame_.setStudy(nullptr);
}

TYPED_TEST(ChartFrames, ADoubleClickResetsThatTrendAlone) {
    test::ChartStudy chart(kChannels, 2.5 * 3600.0);
    chart.addChartResults();
    this->frame_.setStudy(&chart.study);
    this->showFrame();
    const auto trends = this->trends();
    ASSERT_GE(trends.size(), 2);
    for (components::TTrendGraphic* trend : trends) trend->control().keyDown(components::DisplayKey::NumpadPlus);
    const components::TrendState& first = trends[0]->state();
    const components::TrendState& second = trends[1]->state();
    ASSERT_GT(first.viewStart, first.timeLimitStart);

    const components::ChartRect box = trends[0]->paintBox();
    QTest::mouseDClick(trends[0], Qt::LeftButton, {}, QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    EXPECT_EQ(first.viewStart, first.timeLimitStart);
    EXPECT_EQ(first.viewEnd, first.timeLimitEnd);
    EXPECT_GT(second.viewStart, second.timeLimitStart);
    this->frame_.setStudy(nullptr);
}

// A recording of 0 hours: no bins, a time window of no width; the charts draw empty.
TYPED_TEST(ChartFrames, ARecordingOfNoHourLeavesTheChartsEmpty) {
    test::ChartStudy chart(kChannels, 0.0);
    chart.addChartResults();
    ASSERT_EQ(chart.study.getHourCount(), 0);
    this->frame_.setStudy(&chart.study);
    this->showFrame();
    const auto trends = this->trends();
    ASSERT_EQ(trends.size(), trendsOf<TypeParam>(kChannels));
    for (components::TTrendGraphic* trend : trends) {
        EXPECT_EQ(trend->state().values->count(), 0);
        EXPECT_EQ(trend->state().timeLimitStart, trend->state().timeLimitEnd);
        EXPECT_FALSE(trend->renderImage(QSize(400, 200)).isNull());
    }
    this->frame_.setStudy(nullptr);
}

TYPED_TEST(ChartFrames, LettingGoOfTheStudyTakesTheChartsAway) {
    test::ChartStudy chart(kChannels, 2.5 * 3600.0);
    chart.addChartResults();
    this->frame_.setStudy(&chart.study);
    this->frame_.setStudy(nullptr);
    EXPECT_TRUE(this->trends().isEmpty());
    // The histograms have no meta-object of their own: look at every child widget.
    for (QWidget* child : this->frame_.template findChildren<QWidget*>())
        EXPECT_EQ(dynamic_cast<components::THistogramGraphic*>(child), nullptr);
    // A second study gets charts of its own.
    test::ChartStudy other(1, 3600.0);
    other.addChartResults();
    this->frame_.setStudy(&other.study);
    EXPECT_EQ(this->trends().size(), trendsOf<TypeParam>(1));
    this->frame_.setStudy(nullptr);
}

} // namespace
} // namespace zazudi::views
