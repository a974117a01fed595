/*
 * Checks the grid that shows the single beats of one chosen class, together with the free
 * functions that supply a cell's waveform and its RR label. The fixture gives beats 0 to 4 to
 * class 1 and 5 and 6 to class 2; attaching them shows nothing until a class is selected, which
 * then selects its first beat and fires the callback. The pattern tests build small signals and
 * compare the extracted window after mean removal and scaling, and the label tests cover colour,
 * text and fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "components/BeatPattern.h"
#include "components/BeatSelectionGridControl.h"
#include "platform/FormatSettings.h"

namespace zazudi::components {
namespace {

class BeatSelectionGrid : public ::testing::Test {
protected:
    BeatSelectionGrid() {
        fixture.addClass(1, 0, "", 5);
        fixture.addClass(2, 1, "", 2);
        control.onSelectBeat = [this] { ++selections; };
        control.grid().setSize(170, 200);
        control.setBeatClassification(&fixture.classification);
    }

    test::GridFixture fixture;
    BeatSelectionGridControl control;
    int selections = 0;
};

TEST_F(BeatSelectionGrid, ShowsTheMembersOfTheChosenClass) {
    EXPECT_EQ(control.selectedClassId(), BeatSelectionGridControl::kNothingShown);
    EXPECT_TRUE(control.picture().blank);
    control.setSelectedClassId(2);
    EXPECT_EQ(control.grid().ids(), (std::vector<int>{5, 6}));
    EXPECT_EQ(control.selectedBeatId(), 5);
    EXPECT_EQ(selections, 1);
}

TEST_F(BeatSelectionGrid, AClassThatDoesNotExistShowsNothingAndFiresNothing) {
    // No class has id 5, so the grid stays blank and the owner is not called. This differs from a
    // class that exists but has no members, which is shown empty and does fire.
    control.setSelectedClassId(5);
    EXPECT_TRUE(control.picture().blank);
    EXPECT_EQ(selections, 0);
}

TEST_F(BeatSelectionGrid, AnEmptyDeletedClassFiresWithNoBeat) {
    // The deleted class exists even without members, so the picture is not blank. The selected
    // beat id of -1 here means that no beat is selected.
    control.setSelectedClassId(-1);
    EXPECT_FALSE(control.picture().blank);
    EXPECT_EQ(control.selectedBeatId(), -1);
    EXPECT_EQ(selections, 1);
}

TEST_F(BeatSelectionGrid, ABeatOfAnotherClassChangesNothing) {
    control.setSelectedClassId(1);
    // Beat 6 belongs to class 2, so the request is ignored and the selection stays on beat 0, the
    // first member of class 1.
    control.setSelectedBeatId(6);
    EXPECT_EQ(control.selectedBeatId(), 0);
    control.setSelectedBeatId(3);
    EXPECT_EQ(control.selectedBeatId(), 3);
}

TEST_F(BeatSelectionGrid, OtherMembersClearTheFlags) {
    control.setSelectedClassId(1);
    // With the first modifier set, the click flags the whole range from the current cell 0 to the
    // clicked cell 2. Removing beat 1 afterwards changes the member list, so the flags go instead
    // of sliding onto other beats.
    control.grid().mouseDown(CellGridControl::Button::Left, {true, false}, 110, 10);
    ASSERT_EQ(control.getMultipleSelectionBeats(), (std::vector<int>{0, 1, 2}));
    fixture.classification.getClass(1)->removeBeat(1);
    control.updateGraphic();
    EXPECT_EQ(control.getMultipleSelectionCount(), 0);
}

TEST_F(BeatSelectionGrid, EveryChannelHasItsPattern) {
    test::GridFixture fourChannels(4);
    fourChannels.addClass(1, 0, "", 2);
    BeatSelectionGridControl grid;
    grid.grid().setSize(170, 200);
    grid.setBeatClassification(&fourChannels.classification);
    grid.setSelectedClassId(1);
    const BeatGridPicture picture = grid.picture();
    ASSERT_EQ(picture.cells.size(), 2U);
    ASSERT_EQ(picture.cells[1].patterns.size(), 4U);
    EXPECT_NEAR(picture.cells[1].patterns[3].sumOfSquares(), 1.0, 1e-9);
}

TEST_F(BeatSelectionGrid, ColoursOfDeletedUnclassifiedAndClasses) {
    fixture.classification.getDeletedClass()->addBeat(fixture.addBeat(2.0, 0.8, 0.8));
    fixture.classification.getDefaultClass()->addBeat(fixture.addBeat(3.0, 0.8, 0.8));
    control.setColorCode("N", 0x00FF00);
    control.setSelectedClassId(-1);
    EXPECT_EQ(control.picture().cells.at(0).colour, BeatGridPicture::kSilver);
    control.setSelectedClassId(0);
    EXPECT_EQ(control.picture().cells.at(0).colour, 0);
    control.setSelectedClassId(1);
    EXPECT_EQ(control.picture().cells.at(0).colour, 0x00FF00);
    // The type of class 2 has no colour code, so its beats are silver here, whereas the
    // unclassified beats of class 0 are black.
    control.setSelectedClassId(2);
    EXPECT_EQ(control.picture().cells.at(0).colour, BeatGridPicture::kSilver);
}

// At 250 Hz the window is 125 samples from 0.15 s before the fiducial point, truncated toward zero:
// a beat at 0.1 s starts at sample -12, the 12 samples before the recording read as 0.
TEST(BeatPattern, ABeatNearTheStartReadsZerosBeforeTheRecording) {
    test::GridFixture fixture;
    beats::TBeat beat(0, &fixture.signal);
    beat.setMeasure(0, beats::TBeat::Fiducial, 0.1);
    EXPECT_EQ(beatPatternStart(fixture.signal, beat, 0), -12);
    beat.setMeasure(0, beats::TBeat::Fiducial, 0.4);
    // (0.4 - 0.15) * 250 is 62.5, cut to 62. The case above gives -12.5 and must become -12;
    // rounding down would give -13 and shift the window by one sample.
    EXPECT_EQ(beatPatternStart(fixture.signal, beat, 0), 62);

    beat.setMeasure(0, beats::TBeat::Fiducial, 0.1);
    std::vector<double> expected(125, 0.0);
    // Window element 12 is sample 0 of the recording. The zeros before it stay in the vector, so
    // they take part in the mean and the norm as well.
    for (int s = 12; s < 125; ++s) expected[s] = fixture.signal.getSample(0, s - 12);
    signal::VectorPropio want(expected);
    want.subtract(want.mean());
    want.normalize();
    const signal::VectorPropio pattern = getBeatPattern(fixture.signal, beat, 0);
    ASSERT_EQ(pattern.getCount(), 125);
    ASSERT_NEAR(want.sumOfSquares(), 1.0, 1e-9);
    // Makes sure the padding and the first real sample differ, as the comparison below would
    // otherwise not show where the recording begins.
    EXPECT_NE(pattern[0], pattern[12]);
    for (int s = 0; s < 125; ++s) EXPECT_NEAR(pattern[s], want[s], 1e-12) << s;
}

struct PacedCase {
    std::string name;
    bool pacemaker;
    int mark;
    bool paced;
};

class PacedPattern : public ::testing::TestWithParam<PacedCase> {};

// A flat signal with two consecutive pacemaker marks (-128) 13 samples into the window of a beat
// at 0.5 s: the first becomes the mean of its left neighbour and the second, the second the mean
// of the replaced first and its right neighbour; element 0 then holds the mark.
TEST_P(PacedPattern, MarksAreSmoothedAndNotedInElementZero) {
    const PacedCase& c = GetParam();
    std::vector<std::vector<signed char>> samples(1, std::vector<signed char>(2 * 4096, 10));
    samples[0][100] = -128;
    samples[0][101] = -128;
    test::MemorySignal signal(samples, 250);
    signal.setPacemaker(c.pacemaker);
    signal.setPacemakerMark(c.mark);
    beats::TBeat beat(0, &signal);
    // The window starts at (0.5 - 0.15) * 250 = 87.5, cut to 87, so the marks at samples 100 and
    // 101 land in elements 13 and 14.
    beat.setMeasure(0, beats::TBeat::Fiducial, 0.5);
    const signal::VectorPropio pattern = getBeatPattern(signal, beat, 0);
    ASSERT_EQ(pattern.getCount(), 125);
    // In a vector scaled to unit norm no element exceeds 1 in size, so a value such as -128 in
    // element 0 can only be the note that the beat is paced.
    EXPECT_EQ(pattern[0] == c.mark, c.paced);
    if (c.paced) {
        // 10, -59, -24.5, 10 before the mean is removed and the norm scaled.
        const double scale = (pattern[15] - pattern[13]) / (10.0 - -59.0);
        // Taking the scale from two elements of the pattern itself cancels the removed mean and
        // the norm: 69 raw units separate elements 13 and 15, and 34.5 of them must separate 13
        // and 14.
        EXPECT_NEAR(pattern[14] - pattern[13], scale * (-24.5 - -59.0), 1e-9);
        EXPECT_NEAR(pattern[12], pattern[15], 1e-12);
    } else {
        // Without replacement both marks keep the same low value, below their neighbour. With a
        // mark of -8192 the -128 samples do not count as marks, so they stay as they are.
        EXPECT_NEAR(pattern[13], pattern[14], 1e-12);
        EXPECT_LT(pattern[13], pattern[12]);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PacedPattern,
                         ::testing::Values(PacedCase{"Paced", true, -128, true},
                                           PacedCase{"AnalysisOff", false, -128, false},
                                           PacedCase{"OldRecorderMark", true, -8192, false}),
                         [](const ::testing::TestParamInfo<PacedCase>& info) { return info.param.name; });

struct RrCase {
    std::string name;
    double rr;
    double average;
    int red;
    int green;
    std::string text;
};

class RrLabel : public ::testing::TestWithParam<RrCase> {};

TEST_P(RrLabel, RunsFromGreenToRedAsTheBeatComesEarly) {
    const RrCase& c = GetParam();
    const TColor colour = rrLabelColour(c.rr, c.average);
    // Red sits in the low byte and green in the next, with blue at zero. An RR of 0.50 against an
    // average of 0.80 gives 152 and 51; a missing RR of -1 is coloured like a very early beat but
    // written as dashes.
    EXPECT_EQ(colour & 0xFF, c.red);
    EXPECT_EQ((colour >> 8) & 0xFF, c.green);
    EXPECT_EQ(colour >> 16, 0);
    EXPECT_EQ(rrLabelText(c.rr), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, RrLabel,
                         ::testing::Values(RrCase{"Late", 0.85, 0.80, 0, 127, "RR=0.85"},
                                           RrCase{"Early", 0.50, 0.80, 152, 51, "RR=0.50"},
                                           RrCase{"VeryEarly", 0.20, 0.80, 254, 0, "RR=0.20"},
                                           RrCase{"NoRr", -1.0, 0.80, 254, 0, "RR=---"}),
                         [](const ::testing::TestParamInfo<RrCase>& info) { return info.param.name; });

// The grid writes its RR values as the strip beside it does: "RR=0.85" under a decimal comma sat
// beside the strip's "RR 0,85".
TEST(RrLabelText, FollowsTheUsersDecimalSeparator) {
    platform::FormatSettings comma;
    comma.decimalSeparator = ",";
    comma.thousandSeparator = ".";
    // The format settings are shared state, so the old ones are put back before the check, and the
    // text is produced while the comma is still in force.
    const platform::FormatSettings previous = platform::formatSettings();
    platform::setFormatSettings(comma);
    const std::string text = rrLabelText(0.85);
    platform::setFormatSettings(previous);
    EXPECT_EQ(text, "RR=0,85");
}

struct FitCase {
    const char* name;
    int widestText;
    int cellSize;
    bool fits;
};

class RrLabelFit : public ::testing::TestWithParam<FitCase> {};

// A label right-aligned two pixels inside its cell must keep two pixels from the left line too.
TEST_P(RrLabelFit, KeepsTheLabelClearOfBothCellLines) {
    // Two pixels on each side make the limit text width plus 4: 46 fits a cell of 50 exactly, 47
    // does not.
    EXPECT_EQ(rrLabelsFit(GetParam().widestText, GetParam().cellSize), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Table, RrLabelFit,
                         ::testing::Values(FitCase{"Roomy", 40, 60, true}, FitCase{"TwoPixelsEachSide", 46, 50, true},
                                           FitCase{"TouchesTheLeftLine", 47, 50, false},
                                           FitCase{"OnePixelShort", 49, 50, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::components
