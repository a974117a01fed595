/*
 * Checks how an analysis registers its results by key and how its trend bins follow the hour
 * count. A small subclass adds three results in its constructor and lays out its bins in
 * beginAnalysis, so a changed hour count takes effect only when that method runs again. The tests
 * call it by hand, with no analyzer and no beats.
 */
#include <gtest/gtest.h>

#include "analysis/TCountGroupTrend.h"
#include "analysis/TEvento.h"
#include "analysis/TMedianGroupTrend.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

// Publishes two results and sizes a half-minute and an hourly trend per run.
class TwoResultAnalysis : public TZazudiAnalysis {
public:
    TwoResultAnalysis()
        : total(addResult<TValue>("TOTAL")), halfMinutes(addResult<TMedianGroupTrend>("HALF_MINUTES", "Medianas")),
          hours(addResult<TCountGroupTrend>("HOURS")) {}

    void beginAnalysis() override {
        total.value = 0.0;
        // The last argument is bins per hour: 24 hours at 120 give 2880 bins of 3600 / 120 = 30
        // seconds.
        sizeBins(halfMinutes, 120);
        sizeBins(hours, 1);
    }
    void analyzeBeat(const beats::TBeat&) override {}
    void endAnalysis() override {}

    TValue& total;
    TMedianGroupTrend& halfMinutes;
    TCountGroupTrend& hours;
};

} // namespace

TEST(TZazudiAnalysis, RegistersItsResultsUnderTheirKeysAndFindsThemByClass) {
    TwoResultAnalysis analysis;
    EXPECT_EQ(analysis.getHourCount(), 0);
    EXPECT_EQ(analysis.getClassification(), nullptr);
    ASSERT_EQ(analysis.results.size(), 3u);
    EXPECT_EQ(analysis.results.at("TOTAL"), &analysis.total);
    EXPECT_EQ(analysis.findResult<TValue>("TOTAL"), &analysis.total);
    EXPECT_EQ(analysis.findResult<TGroupTrend>("HALF_MINUTES"), &analysis.halfMinutes);
    EXPECT_EQ(analysis.halfMinutes.caption, "Medianas");
    EXPECT_EQ(analysis.total.tag, 0);
    // The key exists but holds a TValue, so asking for another class gives null. The next line
    // shows that keys are case-sensitive.
    EXPECT_EQ(analysis.findResult<TEvento>("TOTAL"), nullptr);
    EXPECT_EQ(analysis.findResult<TValue>("total"), nullptr);
}

TEST(TZazudiAnalysis, BinsTakeTheHourCountAtTheNextRun) {
    TwoResultAnalysis analysis;
    analysis.setHourCount(24);
    EXPECT_EQ(analysis.halfMinutes.count(), 0);
    analysis.beginAnalysis();
    EXPECT_EQ(analysis.halfMinutes.count(), 24 * 120);
    EXPECT_EQ(analysis.halfMinutes.binWidth, 30.0);
    EXPECT_EQ(analysis.hours.count(), 24);
    EXPECT_EQ(analysis.hours.binWidth, 3600.0);

    // 7300 / 3600 truncates to 2, a bin that the two-hour layout below no longer has.
    analysis.hours.add(7300.0, 1.0);
    analysis.setHourCount(2);
    EXPECT_EQ(analysis.hours.y(2), 1.0);  // unchanged until the next run
    analysis.beginAnalysis();
    EXPECT_EQ(analysis.hours.count(), 2);
    EXPECT_EQ(analysis.hours.y(0) + analysis.hours.y(1), 0.0);

    // A negative hour count leaves the trend without bins.
    analysis.setHourCount(-1);
    analysis.beginAnalysis();
    EXPECT_EQ(analysis.halfMinutes.count(), 0);
}
