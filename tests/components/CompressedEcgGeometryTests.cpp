/*
 * Checks the arithmetic between time and pixels for a page of ECG lines. Times become sections,
 * and sections become pieces on single lines; clicks go the other way, from a pixel to a time.
 * Further tests cover where clock and date labels stand, how a line is split into channel bands,
 * how samples become rows and how many lines can be scrolled. Most sizes are chosen so that the
 * expected numbers can be worked out by hand and compared exactly.
 */
#include <gtest/gtest.h>

#include "components/CompressedEcgGeometry.h"

namespace zazudi::components {
namespace {

using Piece = CompressedEcgGeometry::Piece;
using TimeLabel = CompressedEcgGeometry::TimeLabel;

// 1024 columns and 10 lines of 16 s: 64 columns a second, 10 rows a line, all exact in binary.
CompressedEcgGeometry page(double startTime = 0.0) { return CompressedEcgGeometry(1024, 100, 10, 16.0, startTime); }

struct SectionCase {
    const char* name;
    double startTime;
    double time;
    double duration;
    std::vector<Piece> pieces;
};

class CompressedEcgGeometrySection : public ::testing::TestWithParam<SectionCase> {};

TEST_P(CompressedEcgGeometrySection, LiesOnItsLines) {
    const SectionCase& row = GetParam();
    const CompressedEcgGeometry geometry = page(row.startTime);
    EXPECT_EQ(geometry.pieces(geometry.section2graphic(row.time, row.duration)), row.pieces);
}

// The first flag marks a piece that goes on from before its left end, the second one that reaches
// its line's end; the latter is set even when the section stops exactly there, as in
// endingAtALineEnd. A section that ends at the page start, or begins at the page end of 160 s, has
// no pieces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompressedEcgGeometrySection,
    ::testing::Values(SectionCase{"insideALine", 0.0, 17.0, 0.5, {{1, 64, 96}}},
                      SectionCase{"acrossALineEnd", 0.0, 15.5, 1.0, {{0, 992, 1024, false, true}, {1, 0, 32, true, false}}},
                      SectionCase{"begunBeforeThePage", 16.0, 15.5, 1.0, {{0, 0, 32, true, false}}},
                      SectionCase{"runningOffThePage", 0.0, 159.5, 1.0, {{9, 992, 1024, false, true}}},
                      SectionCase{"endingAtALineEnd", 0.0, 15.5, 0.5, {{0, 992, 1024, false, true}}},
                      SectionCase{"endedBeforeThePage", 16.0, 15.0, 1.0, {}},
                      SectionCase{"afterThePage", 0.0, 160.0, 1.0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompressedEcgGeometry, SectionCornersAsTheBeatMapReadsThem) {
    const CompressedEcgGeometry::Section section = page().section2graphic(15.5, 1.0);
    EXPECT_EQ(section.left, 992);
    EXPECT_EQ(section.right, 32);
    EXPECT_EQ(section.top, 0);
    EXPECT_EQ(section.bottom, 20);
    EXPECT_TRUE(section.crossesLineEnd());
    EXPECT_TRUE(page().section2graphic(200.0, 1.0).empty());
}

TEST(CompressedEcgGeometry, ClickReadsTheTimeOfItsLine) {
    EXPECT_EQ(page().timeAt(256, 35), 3.25 * 16.0);
    EXPECT_EQ(page(32.0).timeAt(0, 0), 32.0);
    // Rows below the last whole line compute a time after the page.
    EXPECT_EQ(CompressedEcgGeometry(1024, 105, 10, 16.0, 0.0).timeAt(0, 104), 160.0);
}

struct LabelCase {
    const char* name;
    double secondOfDay;
    double startTime;
    double lineLength;
    std::vector<TimeLabel> firstLabels;
    std::size_t count;
};

class CompressedEcgGeometryLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CompressedEcgGeometryLabels, StandAtTheirOwnTime) {
    const LabelCase& row = GetParam();
    const std::vector<TimeLabel> labels =
        CompressedEcgGeometry(1000, 100, 10, row.lineLength, row.startTime).timeLabels(row.secondOfDay);
    ASSERT_EQ(labels.size(), row.count);
    for (std::size_t i = 0; i < row.firstLabels.size(); ++i) EXPECT_EQ(labels[i], row.firstLabels[i]) << i;
}

// Seconds since midnight at 10:23:17, which is 37397.
constexpr int at102317 = (10 * 60 + 23) * 60 + 17;

// Each label holds its second of the day, its line and its column. In the short-line case the
// clock starts at 10:23:11, so 10:23:20 comes 9 s later: one line of 5 s and 4 s more, column 800.
// The tenth label would fall below the page, leaving 9. After midnight the count starts again, so
// 86395 + 5 is shown as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompressedEcgGeometryLabels,
    ::testing::Values(
        // 10:23:17 is labelled 10:23:20, three seconds into the line, and so is every line after it.
        LabelCase{"roundedUpAndPlacedAtItsTime", at102317, 0.0, 10.0,
                  {{at102317 + 3, 0, 300}, {at102317 + 13, 1, 300}, {at102317 + 23, 2, 300}}, 10},
        LabelCase{"wholeTenAtTheLineStart", at102317 + 3, 0.0, 10.0, {{at102317 + 3, 0, 0}, {at102317 + 13, 1, 0}}, 10},
        LabelCase{"noStartCountsFromMidnight", 0.0, 20.0, 10.0, {{20, 0, 0}, {30, 1, 0}}, 10},
        LabelCase{"noiseBelowAWholeTen", at102317 + 3 - 1e-7, 0.0, 10.0, {{at102317 + 3, 0, 0}}, 10},
        LabelCase{"longLines", at102317, 0.0, 20.0, {{at102317 + 3, 0, 150}, {at102317 + 23, 1, 150}}, 10},
        // Lines of 5 s: a label rounded up by 9 s falls on the second line; the last one runs off.
        LabelCase{"shortLinesCarryToTheNextLine", at102317 - 6, 0.0, 5.0, {{at102317 + 3, 1, 800}, {at102317 + 8, 2, 800}}, 9},
        LabelCase{"pageBeforeTheRecording", 0.0, -5.0, 10.0, {{0, 0, 500}, {10, 1, 500}}, 10},
        LabelCase{"pastMidnight", 86395.0, 0.0, 10.0, {{0, 0, 500}, {10, 1, 500}}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompressedEcgGeometry, DateStepsAsideForAClockLabelAtTheLineStart) {
    // The date stands at 5 when the clock label, here from 300 to 360, leaves it room. Otherwise
    // it goes ten columns past that label's right end: 60 + 10 = 70 and 110 + 10 = 120.
    EXPECT_EQ(CompressedEcgGeometry::dateLabelX(70, 300, 360), 5);
    EXPECT_EQ(CompressedEcgGeometry::dateLabelX(70, 0, 60), 70);
    EXPECT_EQ(CompressedEcgGeometry::dateLabelX(70, 50, 110), 120);
}

TEST(CompressedEcgGeometry, BandsAndAmplitude) {
    const CompressedEcgGeometry geometry = page();
    // Ten rows for three channels give bands of 3, with one row left over. The centre is one row
    // into the band: 20 + 1 = 21 for the first and 20 + 6 + 1 = 27 for the third.
    const int band = CompressedEcgGeometry::bandHeight(geometry.rowHeight(), 3);
    EXPECT_EQ(band, 3);
    EXPECT_EQ(geometry.bandCentre(2, 0, band), 21);
    EXPECT_EQ(geometry.bandCentre(2, 2, band), 27);
    // No visible channels must give 0 rather than a division by zero.
    EXPECT_EQ(CompressedEcgGeometry::bandHeight(10, 0), 0);
    // The scale is row height times factor times 256: 10 * 2 * 256 = 5120.
    EXPECT_EQ(CompressedEcgGeometry::amplitudeScale(10, 2.0), 5120);
    EXPECT_EQ(CompressedEcgGeometry::amplitudeScale(33, 0.5), 4224);
    // The shift rounds toward minus infinity: a small negative value is one row below the centre.
    EXPECT_EQ(CompressedEcgGeometry::rowOf(50, 2560, -1, 8), 51);
    EXPECT_EQ(CompressedEcgGeometry::rowOf(50, 2560, 1, 8), 50);
    // 5120 * 128 is 655360, which is 10 times 65536, so the sample lies ten rows above the centre
    // at 50.
    EXPECT_EQ(CompressedEcgGeometry::rowOf(50, 2560 * 2, 128, 8), 40);
}

struct ScrollCase {
    const char* name;
    double duration;
    double lineLength;
    int lineCount;
    int maximum;
};

class CompressedEcgGeometryScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(CompressedEcgGeometryScroll, CountsWholeLines) {
    const ScrollCase& row = GetParam();
    EXPECT_EQ(CompressedEcgGeometry::scrollMaximum(row.duration, row.lineLength, row.lineCount), row.maximum);
}

// A started line counts as a whole one: 100.5 s need 11 lines, one more than the page holds. An
// hour is 120 lines of 30 s, less 10 gives 110, and a recording shorter than the page gives 0, not
// a negative number.
INSTANTIATE_TEST_SUITE_P(Cases, CompressedEcgGeometryScroll,
                         ::testing::Values(ScrollCase{"exactlyOnePage", 100.0, 10.0, 10, 0},
                                           ScrollCase{"partLineAfterAPage", 100.5, 10.0, 10, 1},
                                           ScrollCase{"shorterThanAPage", 30.0, 10.0, 10, 0},
                                           ScrollCase{"anHourOf30sLines", 3600.0, 30.0, 10, 110},
                                           ScrollCase{"noSignal", 0.0, 10.0, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::components
