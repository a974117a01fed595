#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "views/AverageCursors.h"

namespace zazudi::views {
namespace {

constexpr int kRate = 250;
constexpr double kMm = 0.5;  // millimetres per sample step

// A 200-sample average that is 0 except at the default cursors' indexes (rate x s + 0.5, truncated).
signal::VectorPropio syntheticAverage() {
    signal::VectorPropio a(200);
    a[25] = 1.6;    // Pi
    a[50] = 2.9;    // Pf
    a[38] = 7.7;    // P
    a[113] = -2.7;  // T
    a[100] = -0.6;  // Ti
    a[55] = -1.0;   // ISO
    a[90] = 1.0;    // J
    a[110] = 3.0;   // ST
    return a;
}

double row(const std::array<AverageMeasure, AverageCursors::kMeasureCount>& rows, const char* name) {
    for (const AverageMeasure& measure : rows) {
        if (std::strcmp(measure.name, name) == 0) return measure.value;
    }
    ADD_FAILURE() << name;
    return 0.0;
}

struct MeasureCase {
    const char* name;
    double expected;
};

class AverageMeasureTest : public testing::TestWithParam<MeasureCase> {};

// Amplitudes truncate base and peak toward zero before subtracting: P is (7 - trunc(2.25)) steps,
// not 5.45; T is (-2 - trunc(-0.3)) steps, not -2.4 or -3.
TEST_P(AverageMeasureTest, DefaultCursorsOnTheSyntheticAverage) {
    const AverageCursors cursors;
    EXPECT_NEAR(row(cursors.measure(syntheticAverage(), kRate, kMm), GetParam().name), GetParam().expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Rows, AverageMeasureTest,
                         testing::Values(MeasureCase{"Dur. P", 0.10}, MeasureCase{"Seg. PR", 0.05},
                                         MeasureCase{"Int. PR", 0.15}, MeasureCase{"Int. QRS", 0.10},
                                         MeasureCase{"Seg. ST", 0.05}, MeasureCase{"Nivel ST", 4.0 * kMm},
                                         MeasureCase{"Pend. ST", 2.0 * kMm / 0.08}, MeasureCase{"Dur. T", 0.10},
                                         MeasureCase{"Int. ST", 0.15}, MeasureCase{"Int. QT", 0.25},
                                         MeasureCase{"Amp. P", 5.0 * kMm}, MeasureCase{"Amp. R", 0.0},
                                         MeasureCase{"Amp. T", -2.0 * kMm}));

TEST(AverageCursors, TheStLabelFollowsJ) {
    AverageCursors cursors;
    EXPECT_EQ(cursors.refreshStLabel(), "ST = J + 80");
    cursors.setPosition(AverageCursors::J, 0.40);
    EXPECT_EQ(cursors.refreshStLabel(), "ST = J + 40");
    EXPECT_EQ(cursors[AverageCursors::St].label, "ST = J + 40");
}

class StSlopeTest : public testing::TestWithParam<double> {};

// J at or after ST gives no slope, whatever the average holds there.
TEST_P(StSlopeTest, JAtOrAfterStReadsZero) {
    AverageCursors cursors;
    cursors.setPosition(AverageCursors::J, GetParam());
    EXPECT_EQ(row(cursors.measure(syntheticAverage(), kRate, kMm), "Pend. ST"), 0.0);
}

INSTANTIATE_TEST_SUITE_P(JPositions, StSlopeTest, testing::Values(0.44, 0.441, 0.60));

struct DragCase {
    const char* name;
    int x;
    double expectedS;
};

class CursorDragTest : public testing::TestWithParam<DragCase> {};

// On a 1000-pixel area of 0.8 s, the last column rounds to index 200 of a 200-sample average: the
// reading is brought back to the last value, and a drag before the area stops at its first column.
TEST_P(CursorDragTest, StopsAtTheEdgeColumnAndReadsInside) {
    AverageCursors cursors;
    signal::VectorPropio a(200);
    a[0] = 6.0;
    a[199] = 8.0;
    cursors.dragTo(AverageCursors::St, GetParam().x, 1000, 0.8);
    EXPECT_DOUBLE_EQ(cursors[AverageCursors::St].positionS, GetParam().expectedS);
    const double level = row(cursors.measure(a, kRate, 1.0), "Nivel ST");
    EXPECT_EQ(level, GetParam().x < 0 ? 6.0 : 8.0);
}

INSTANTIATE_TEST_SUITE_P(Edges, CursorDragTest,
                         testing::Values(DragCase{"PastTheRight", 5000, 999 * 0.8 / 1000},
                                         DragCase{"LastColumn", 999, 999 * 0.8 / 1000},
                                         DragCase{"PastTheLeft", -40, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AverageCursors, AReadingOutsideTheAverageIsClamped) {
    signal::VectorPropio a(200);
    a[0] = 1.0;
    a[199] = 2.0;
    EXPECT_EQ(averageAt(a, kRate, -0.5), 1.0);
    EXPECT_EQ(averageAt(a, kRate, 0.8), 2.0);
    EXPECT_EQ(averageAt(a, kRate, 100.0), 2.0);
    EXPECT_EQ(averageAt(signal::VectorPropio(0), kRate, 0.3), 0.0);
}

struct PickCase {
    const char* name;
    int x;
    AverageCursors::Set set;
    int expected;
};

class CursorPickTest : public testing::TestWithParam<PickCase> {};

// 800 pixels for 0.8 s: a cursor's column is its position in milliseconds. Pi at 100, P at 150,
// Pf at 200, ISO at 220, QRSi at 250.
TEST_P(CursorPickTest, PicksTheFirstVisibleCursorWithinThreePixels) {
    AverageCursors cursors;
    cursors.showSet(GetParam().set);
    EXPECT_EQ(cursors.cursorAt(GetParam().x, 800, 0.8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, CursorPickTest,
    testing::Values(PickCase{"OnPi", 100, AverageCursors::Set::All, AverageCursors::Pi},
                    PickCase{"ThreeRightOfPi", 103, AverageCursors::Set::All, AverageCursors::Pi},
                    PickCase{"FourRightOfPi", 104, AverageCursors::Set::All, -1},
                    PickCase{"ThreeLeftOfPf", 197, AverageCursors::Set::All, AverageCursors::Pf},
                    PickCase{"IsoHiddenInWaves", 220, AverageCursors::Set::Waves, -1},
                    PickCase{"PiHiddenInST", 100, AverageCursors::Set::ST, -1},
                    PickCase{"IsoInST", 221, AverageCursors::Set::ST, AverageCursors::Iso}),
    [](const auto& info) { return std::string(info.param.name); });

// Two cursors within reach: the lower index wins.
TEST(AverageCursors, OfTwoCursorsWithinReachTheLowerIndexWins) {
    AverageCursors cursors;
    cursors.setPosition(AverageCursors::J, 0.101);
    EXPECT_EQ(cursors.cursorAt(101, 800, 0.8), AverageCursors::Pi);
    cursors.setPosition(AverageCursors::Pi, 0.5);
    EXPECT_EQ(cursors.cursorAt(101, 800, 0.8), AverageCursors::J);
}

// The ST set hides the wave cursors; the table still measures them.
TEST(AverageCursors, HiddenCursorsStillMeasure) {
    AverageCursors cursors;
    cursors.showSet(AverageCursors::Set::ST);
    EXPECT_FALSE(cursors[AverageCursors::Pi].visible);
    EXPECT_TRUE(cursors[AverageCursors::St].visible);
    EXPECT_NEAR(row(cursors.measure(syntheticAverage(), kRate, kMm), "Amp. P"), 5.0 * kMm, 1e-9);
}

} // namespace
} // namespace zazudi::views
