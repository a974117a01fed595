#include "beats/WaveDelineation.h"

#include <gtest/gtest.h>

#include "DetectionTestSupport.h"

namespace zazudi::beats {
namespace {

using BeatData = TQRSDetector::BeatData;
using test::drawLines;
using test::drawQrs;

constexpr int kLength = 1000;  // block length of the scale windows
constexpr double kRate = 250.0;
constexpr double kThreshold = 20.0;  // thr1 and thr3 of the block
constexpr int kMissing = TQRSDetector::kMissing;

// Three scales over positions -kLength .. 2 kLength - 1, zero unless drawn.
class DelineationTest : public testing::Test {
protected:
    std::vector<double> w1 = std::vector<double>(3 * kLength, 0.0);
    std::vector<double> w2 = std::vector<double>(3 * kLength, 0.0);
    std::vector<double> w3 = std::vector<double>(3 * kLength, 0.0);

    static ScaleSamples view(const std::vector<double>& w) {
        return ScaleSamples(w.data(), w.data() + kLength, w.data() + 2 * kLength, kLength);
    }
    Delineation delineate(int f, int f2, double averageRRS = 0.8, std::optional<std::int32_t> previousTEnd = {}) {
        const ScaleSamples s1 = view(w1);
        const ScaleSamples s2 = view(w2);
        const ScaleSamples s3 = view(w3);
        return delineateWaves({s1, s2, s3, kThreshold, kThreshold, kRate}, f, f2, averageRRS, previousTEnd);
    }
    void lines(std::vector<double>& w, const std::vector<std::pair<int, double>>& knots) { drawLines(w, kLength, knots); }
    // An upright wave on w3: a symmetric rising lobe (negative) at rise and a falling one at fall,
    // each 12 samples wide.
    void wave3(int rise, int fall, double amplitude = 30.0) {
        lines(w3, {{rise - 6, 0.0}, {rise, -amplitude}, {rise + 6, 0.0}});
        lines(w3, {{fall - 6, 0.0}, {fall, amplitude}, {fall + 6, 0.0}});
    }
};

TEST_F(DelineationTest, OnlyPositiveLobesGiveNoQrsAndTheFallbacks) {
    lines(w1, {{480, 0.0}, {495, 50.0}, {510, 0.0}});
    const Delineation d = delineate(500, 700);
    const BeatData& r = d.record;
    EXPECT_EQ(r.fiducial, 500);
    EXPECT_EQ(r.qrsPolarity, 0);
    for (std::int32_t position : {r.qPeak, r.rPeak, r.sPeak, r.qrsOnset, r.qrsEnd}) {
        EXPECT_EQ(position, kMissing);
    }
    EXPECT_EQ(d.nextTEnd, 600);  // f + 0.4 s
}

TEST_F(DelineationTest, UprightQrsWithoutSecondaryLobes) {
    drawQrs(w1, kLength, 500, 60.0);
    const BeatData r = delineate(500, 700).record;
    EXPECT_EQ(r.qrsPolarity, 1);
    EXPECT_EQ(r.rPeak, 500);
    EXPECT_EQ(r.qPeak, kMissing);
    EXPECT_EQ(r.sPeak, kMissing);
    EXPECT_EQ(r.qrsOnset, 492 - 10);  // minPos - 0.04 s
    EXPECT_EQ(r.qrsEnd, 508 + 10);    // maxPos + 0.04 s
}

TEST_F(DelineationTest, UprightQrsWithQAndSLobes) {
    // q: a small upstroke before the rising lobe; s: a small downstroke after the falling one.
    lines(w1, {{480, 0.0}, {484, 10.0}, {488, 0.0}, {492, -60.0}, {508, 60.0}, {512, 0.0}, {516, -10.0},
               {520, 0.0}});
    const Delineation d = delineate(500, 700);
    const BeatData& r = d.record;
    EXPECT_EQ(r.qrsPolarity, 1);
    EXPECT_EQ(r.qrsOnset, 482);  // trunc(484 - 1.25)
    EXPECT_EQ(r.qPeak, 488);     // the sample after the last positive one walking back from the lobe
    EXPECT_EQ(r.qrsEnd, 517);    // trunc(516 + 1.25)
    EXPECT_EQ(r.sPeak, 512);
    EXPECT_EQ(r.rPeak, 500);
}

TEST_F(DelineationTest, InvertedQrsWithoutSecondaryLobesIsQS) {
    lines(w1, {{488, 0.0}, {492, 60.0}, {508, -60.0}, {512, 0.0}});
    const BeatData r = delineate(500, 700).record;
    EXPECT_EQ(r.qrsPolarity, -1);
    EXPECT_EQ(r.rPeak, kMissing);
    EXPECT_EQ(r.qPeak, 500);
    EXPECT_EQ(r.sPeak, 500);
    EXPECT_EQ(r.qrsOnset, 482);
    EXPECT_EQ(r.qrsEnd, 518);
}

TEST_F(DelineationTest, InvertedQrsWithAnInitialRIsRS) {
    lines(w1, {{480, 0.0}, {484, -10.0}, {488, 0.0}, {492, 60.0}, {508, -60.0}, {512, 0.0}});
    const BeatData r = delineate(500, 700).record;
    EXPECT_EQ(r.qrsPolarity, -1);
    EXPECT_EQ(r.rPeak, 488);
    EXPECT_EQ(r.sPeak, 500);
    EXPECT_EQ(r.qPeak, kMissing);
    EXPECT_EQ(r.qrsOnset, 482);
}

struct TWindowCase {
    const char* name;
    int nextFiducial;  // relative to f
    double averageRRS;
    int lastFall;      // the latest position of the T wave's falling lobe that is still found
};

class TWindow : public DelineationTest, public testing::WithParamInterface<TWindowCase> {};

TEST_P(TWindow, EndsWhereTheRowSays) {
    const TWindowCase& row = GetParam();
    const int f = 200;
    for (int fall : {row.lastFall, row.lastFall + 1}) {
        std::fill(w3.begin(), w3.end(), 0.0);
        wave3(f + 40, f + fall);
        const BeatData r = delineate(f, f + row.nextFiducial, row.averageRRS).record;
        EXPECT_EQ(r.tPolarity, fall == row.lastFall ? 1 : 0) << "fall at f + " << fall;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TWindow,
                         testing::Values(TWindowCase{"NextBeatAt400Ms", 100, 0.8, 75},
                                         TWindowCase{"FarNextBeatAverage600Ms", 400, 0.6, 75},
                                         TWindowCase{"FarNextBeatAverage800Ms", 400, 0.8, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelineationTest, UprightTWaveAndItsEdges) {
    drawQrs(w1, kLength, 500, 60.0);
    wave3(550, 580);
    const Delineation d = delineate(500, 800);
    EXPECT_EQ(d.record.tPolarity, 1);
    EXPECT_EQ(d.record.tPeak, 574);  // the last zero before the falling lobe
    EXPECT_EQ(d.record.tOnset, 545);
    EXPECT_EQ(d.record.tEnd, 585);
    EXPECT_EQ(d.nextTEnd, 585);
}

struct PStartCase {
    const char* name;
    int f;
    std::optional<int> previousTEnd;  // relative to f
    bool found;
};

class PStart : public DelineationTest, public testing::WithParamInterface<PStartCase> {};

TEST_P(PStart, ARecentTEndMovesTheSearchStart) {
    // A QRS at f and a P wave whose rising lobe lies 45 samples before it.
    const PStartCase& row = GetParam();
    drawQrs(w1, kLength, row.f, 60.0);
    wave3(row.f - 45, row.f - 33, 20.0);
    std::optional<std::int32_t> previous;
    if (row.previousTEnd) previous = row.f + *row.previousTEnd;
    const BeatData r = delineate(row.f, row.f + 250, 0.8, previous).record;
    EXPECT_EQ(r.pPolarity, row.found ? 1 : 0);
    if (row.found) {
        EXPECT_EQ(r.pPeak, row.f - 39);
        // Where the rising lobe (20 at f - 45) falls, walking back, to 0.6 of it: 13.3 at f - 47,
        // 10 at f - 48.
        EXPECT_EQ(r.pOnset, row.f - 47);
        EXPECT_EQ(r.pEnd, row.f - 31);    // trunc(f - 33 + 2.5)
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PStart,
    testing::Values(PStartCase{"NoTEnd", 500, std::nullopt, true},
                    // start = trunc(f - 50 + 12.5) = f - 38: the rising lobe is cut off
                    PStartCase{"TEnd200MsBefore", 500, -50, false},
                    PStartCase{"TEnd350MsBeforeIsIgnored", 500, -88, true},
                    // in an earlier block: trunc(-150 + 12.5) = -137, after the rising lobe at -145
                    PStartCase{"NegativePositionsTruncateTowardZero", -100, -50, false},
                    PStartCase{"TEnd60SamplesBefore", 500, -60, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelineationTest, TheInitialRLobeOfAnRsrPrimeComplexIsNotHalfOfThePWave) {
    // The QRS onset on w1 lies at f - 18, after the small initial r that the onset misses; the r's
    // rising lobe on w3, at f - 24, is deeper than the P wave's rising lobe and rests 12 samples of
    // PR segment away from the P wave's falling lobe.
    const int f = 500;
    drawQrs(w1, kLength, f, 60.0);
    wave3(f - 60, f - 48, 20.0);
    lines(w3, {{f - 30, 0.0}, {f - 24, -22.0}, {f - 18, 0.0}});
    const BeatData r = delineate(f, f + 250).record;
    EXPECT_EQ(r.pPolarity, 1);
    EXPECT_EQ(r.pPeak, f - 54);
    // Where the rising lobe (20 at f - 60) falls, walking back, to 0.6 of it: 13.3 at f - 62.
    EXPECT_EQ(r.pOnset, f - 62);
    EXPECT_EQ(r.pEnd, f - 46);  // trunc(f - 48 + 2.5)
}

} // namespace
} // namespace zazudi::beats
