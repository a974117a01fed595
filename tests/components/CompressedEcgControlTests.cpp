/*
 * Drives CompressedEcgControl as a window would, with keys, wheel, scroll bar and clicks, and
 * checks the state it leaves. The control keeps a start time and a scroll position counted in
 * lines, and a change to one has to show in the other. Once a beat list is set and selection mode
 * is 1, keys and clicks also choose a beat and may move the page with it. Two callbacks count
 * redraws and selections, so the tests can also tell when the control must stay quiet.
 */
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "MemorySignal.h"
#include "components/CompressedEcgControl.h"

namespace zazudi::components {
namespace {

using Key = CompressedEcgControl::Key;

// A one-channel recording of the given seconds at 250 Hz.
std::unique_ptr<test::MemorySignal> recording(int seconds) {
    return std::make_unique<test::MemorySignal>(
        std::vector<std::vector<signed char>>(1, std::vector<signed char>(static_cast<std::size_t>(seconds) * 250)), 250);
}

// A display of 10 lines of 10 s on a page of 1000 x 100 pixels over a recording with a beat of
// half a second at every whole second; the beats at the listed seconds are deleted.
class CompressedEcgControlTest : public ::testing::Test {
protected:
    explicit CompressedEcgControlTest(int seconds = 1000)
        : signal_(recording(seconds)),
          control_([this] { ++redraws_; }, [this] { ++selections_; }) {
        control_.setSignal(signal_.get());
        control_.setPageSize(1000, 100);
    }

    // Beat i stands at second i, so an id can be read as a time. Both ends of a range are deleted,
    // and the deletion comes after all beats are added; later beats keep their ids, so beat 150 is
    // still at 150 s.
    void beatsEverySecond(int count, std::initializer_list<std::pair<int, int>> deletedRanges = {}) {
        for (int i = 0; i < count; ++i) {
            beats::TBeat beat;
            beat.time = i;
            beat.duration = 0.5;
            beat.setValue(beats::TBeat::RR, 1.0);
            beats_.addBeat(beat);
        }
        for (const auto& [first, last] : deletedRanges) {
            for (int i = first; i <= last; ++i) beats_.deleteBeat(i);
        }
        control_.setBeatList(&beats_);
        control_.setSelectionMode(1);
    }

    // Clears the counter, so that selections_ afterwards counts only what the following keys or
    // clicks report.
    void selectBeat(std::int32_t id) {
        control_.setSelectedBeatId(id);
        selections_ = 0;
    }

    const CompressedEcgState& state() const { return control_.state(); }

    std::unique_ptr<test::MemorySignal> signal_;
    test::MemoryBeatList beats_;
    int redraws_ = 0;
    int selections_ = 0;
    // Declared last: its callbacks write to the counters and it is given pointers to the signal
    // and the beats, so those must be created before it and destroyed after it.
    CompressedEcgControl control_;
};

TEST_F(CompressedEcgControlTest, LineLengthBelowTenIsIgnoredAndThereIsNoUpperBound) {
    control_.setLineLength(9.9);
    EXPECT_EQ(state().lineLength, 10.0);
    control_.setLineLength(45.0);
    EXPECT_EQ(state().lineLength, 45.0);
    // A line count of zero is ignored like a too short line, and the default of 10 stays.
    control_.setLineCount(0);
    EXPECT_EQ(state().lineCount, 10);
}

struct LineKeyCase {
    const char* name;
    double from;
    Key key;
    std::vector<double> lengths;  // after each press
};

class CompressedEcgControlLineKeys : public CompressedEcgControlTest, public ::testing::WithParamInterface<LineKeyCase> {};

TEST_P(CompressedEcgControlLineKeys, StepByTenSeconds) {
    const LineKeyCase& row = GetParam();
    control_.setLineLength(row.from);
    for (const double length : row.lengths) {
        // The key counts as handled even when the length is already at its limit and does not
        // change.
        EXPECT_TRUE(control_.keyDown(row.key));
        EXPECT_EQ(state().lineLength, length);
    }
}

TEST_P(CompressedEcgControlLineKeys, ControlWithTheWheelDoesTheSame) {
    const LineKeyCase& row = GetParam();
    control_.setLineLength(row.from);
    for (const double length : row.lengths) {
        // Wheel up stands for plus and wheel down for minus, with Control held.
        control_.wheel(row.key == Key::NumpadPlus ? 1 : -1, true);
        EXPECT_EQ(state().lineLength, length);
    }
}

// Minus adds 10 s and stops at 30; from 45 it does nothing rather than fall back to 30. Plus takes
// 10 s off while the length is above 10, so 15 still goes to 5, but 10 and 5 stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompressedEcgControlLineKeys,
    ::testing::Values(LineKeyCase{"minusFromTen", 10.0, Key::NumpadMinus, {20.0, 30.0, 30.0}},
                      LineKeyCase{"plusFromThirty", 30.0, Key::NumpadPlus, {20.0, 10.0, 10.0}},
                      LineKeyCase{"plusFromFortyFive", 45.0, Key::NumpadPlus, {35.0, 25.0, 15.0, 5.0, 5.0}},
                      LineKeyCase{"minusFromFortyFive", 45.0, Key::NumpadMinus, {45.0}},
                      LineKeyCase{"plusFromFifteen", 15.0, Key::NumpadPlus, {5.0, 5.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompressedEcgControlTest, ScrollPositionCountsLinesOfTheRecording) {
    // 1000 s make 100 lines of 10 s; with 10 of them on the page, the last position is 90.
    EXPECT_EQ(control_.scrollMaximum(), 90);
    EXPECT_EQ(control_.scrollPageStep(), 10);
    control_.setScrollPosition(5);
    EXPECT_EQ(state().startTime, 50.0);
    // A wheel step down moves one line later. The ten steps up below would lead from 6 to -4 and
    // are held at 0.
    control_.wheel(-1, false);
    EXPECT_EQ(control_.scrollPosition(), 6);
    EXPECT_EQ(state().startTime, 60.0);
    control_.wheel(10, false);
    EXPECT_EQ(control_.scrollPosition(), 0);
    EXPECT_EQ(state().startTime, 0.0);
    control_.setScrollPosition(500);
    EXPECT_EQ(state().startTime, 900.0);
}

TEST_F(CompressedEcgControlTest, StartTimeKeepsItsFractionOnItsLineAndSnapsOnAnother) {
    control_.setStartTime(3.5);
    EXPECT_EQ(state().startTime, 3.5);
    control_.setStartTime(47.5);
    EXPECT_EQ(state().startTime, 40.0);
    EXPECT_EQ(control_.scrollPosition(), 4);
}

TEST_F(CompressedEcgControlTest, NewLineCountOrLengthShowsTheStartAgain) {
    control_.setScrollPosition(5);
    control_.setLineCount(6);
    EXPECT_EQ(state().startTime, 0.0);
    control_.setScrollPosition(5);
    control_.setLineLength(20.0);
    EXPECT_EQ(state().startTime, 0.0);
    // 1000 s in lines of 20 s are 50 lines, less the 6 shown.
    EXPECT_EQ(control_.scrollMaximum(), 44);
}

TEST_F(CompressedEcgControlTest, LineKeyKeepsThePlaceSnappedToAWholeLine) {
    control_.setScrollPosition(5);
    control_.keyDown(Key::NumpadMinus);
    EXPECT_EQ(state().lineLength, 20.0);
    EXPECT_EQ(state().startTime, 40.0);
    EXPECT_EQ(control_.scrollPosition(), 2);
}

TEST_F(CompressedEcgControlTest, SmallerRangePullsThePositionBack) {
    control_.setScrollPosition(90);
    control_.keyDown(Key::NumpadMinus);
    EXPECT_EQ(control_.scrollMaximum(), 40);
    EXPECT_EQ(control_.scrollPosition(), 40);
    EXPECT_EQ(state().startTime, 800.0);
}

TEST_F(CompressedEcgControlTest, PageKeysStayWithinTheRecording) {
    control_.keyDown(Key::PageDown);
    EXPECT_EQ(state().startTime, 100.0);
    control_.setScrollPosition(85);
    control_.keyDown(Key::PageDown);
    // 850 s plus a page of 100 s would be 950 s; the start is held at 900 s so that the page ends
    // with the recording.
    EXPECT_EQ(state().startTime, 900.0);
    control_.keyDown(Key::PageDown);
    EXPECT_EQ(state().startTime, 900.0);
    control_.keyDown(Key::PageUp);
    EXPECT_EQ(state().startTime, 800.0);
    control_.setScrollPosition(5);
    control_.keyDown(Key::PageUp);
    EXPECT_EQ(state().startTime, 0.0);
    control_.keyDown(Key::End);
    EXPECT_EQ(state().startTime, 900.0);
    control_.keyDown(Key::Home);
    EXPECT_EQ(state().startTime, 0.0);
    EXPECT_EQ(selections_, 0) << "without beat selection the page keys select nothing";
}

class CompressedEcgControlShortRecording : public CompressedEcgControlTest {
protected:
    // 50 s are half a page, so the recording's end less a page is -50 s, and the start must be
    // held at 0.
    CompressedEcgControlShortRecording() : CompressedEcgControlTest(50) {}
};

TEST_F(CompressedEcgControlShortRecording, PageDownAndEndStartAtZero) {
    control_.setStartTime(5.0);
    control_.keyDown(Key::PageDown);
    EXPECT_EQ(state().startTime, 0.0);
    control_.setStartTime(5.0);
    control_.keyDown(Key::End);
    EXPECT_EQ(state().startTime, 0.0);
}

TEST_F(CompressedEcgControlTest, PageKeysSelectInBeatMode) {
    beatsEverySecond(400);
    control_.keyDown(Key::PageUp);
    EXPECT_EQ(state().startTime, 0.0);
    EXPECT_EQ(state().selectedBeatId, 0) << "the first beat later than a page before the start";
    control_.keyDown(Key::PageDown);
    // The next page runs from 100 s to 200 s, and beat 199 is the last one before its end.
    EXPECT_EQ(state().selectedBeatId, 199) << "the last beat earlier than the end of the next page";
    EXPECT_EQ(state().startTime, 100.0);
    control_.keyDown(Key::End);
    EXPECT_EQ(state().selectedBeatId, 399);
    selections_ = 0;
    control_.keyDown(Key::Home);
    control_.keyDown(Key::Home);
    EXPECT_EQ(state().selectedBeatId, 0);
    EXPECT_EQ(selections_, 2) << "Home tells the selection each time, also when it stays";
}

TEST_F(CompressedEcgControlTest, RightOverDeletedBeatsMovesThePageOneLine) {
    beatsEverySecond(300, {{99, 149}});
    selectBeat(98);
    control_.keyDown(Key::Right);
    EXPECT_EQ(state().selectedBeatId, 150);
    // The selection jumps over 51 deleted beats, from 98 to 150, but the start moves by one line
    // of 10 s.
    EXPECT_EQ(state().startTime, 10.0);
    EXPECT_EQ(selections_, 1);
    control_.keyDown(Key::Left);
    EXPECT_EQ(state().selectedBeatId, 98);
    EXPECT_EQ(state().startTime, 10.0) << "beat 98 is on the page";
}

TEST_F(CompressedEcgControlTest, ArrowsStopAtTheEnds) {
    beatsEverySecond(20, {{18, 19}});
    selectBeat(17);
    // Beats 18 and 19 are deleted, so there is no valid beat to the right and 17 stays selected.
    control_.keyDown(Key::Right);
    EXPECT_EQ(state().selectedBeatId, 17);
    selectBeat(0);
    control_.keyDown(Key::Left);
    control_.keyDown(Key::Up);
    EXPECT_EQ(state().selectedBeatId, 0);
    // selectBeat(0) cleared the counter, so this covers the Left and Up presses at the first beat.
    EXPECT_EQ(selections_, 0);
}

TEST_F(CompressedEcgControlTest, UpAndDownTakeTheBeatALineAway) {
    beatsEverySecond(200, {{45, 45}});
    control_.setStartTime(30.0);
    selectBeat(35);
    control_.keyDown(Key::Down);
    EXPECT_EQ(state().selectedBeatId, 45) << "up and down do not skip deleted beats";
    selectBeat(35);
    control_.keyDown(Key::Up);
    EXPECT_EQ(state().selectedBeatId, 25);
    // Beat 25 lies before the page start of 30 s, so the page moves up one line.
    EXPECT_EQ(state().startTime, 20.0);
    EXPECT_EQ(selections_, 1);
}

TEST_F(CompressedEcgControlTest, LeftCanStartThePageBeforeTheRecording) {
    beatsEverySecond(100);
    control_.setStartTime(5.0);
    selectBeat(5);
    control_.keyDown(Key::Left);
    EXPECT_EQ(state().selectedBeatId, 4);
    // Beat 4 lies before the start of 5 s, so the page moves back a full line, 5 - 10 = -5, and
    // this path does not stop at 0.
    EXPECT_EQ(state().startTime, -5.0);
}

TEST_F(CompressedEcgControlTest, ClickSelectsTheBeatUnderIt) {
    beatsEverySecond(200, {{40, 40}});
    // Lines are 10 rows high and a second is 100 columns wide, so this is 32.2 s, within beat 32,
    // which lasts until 32.5 s. Column 270 below is 32.7 s, where no beat lies, and the selection
    // stays.
    control_.leftPress(220, 35);  // line 3, 2.2 s into it
    EXPECT_EQ(state().selectedBeatId, 32);
    EXPECT_EQ(selections_, 1);
    control_.leftPress(270, 35);  // between two sections
    EXPECT_EQ(state().selectedBeatId, 32);
    control_.leftPress(10, 45);  // a deleted beat is selected too
    EXPECT_EQ(state().selectedBeatId, 40);
    control_.setSelectionMode(0);
    // This would be 52.2 s, on beat 52, but with selection mode 0 the click neither selects nor
    // reports.
    control_.leftPress(220, 55);
    EXPECT_EQ(state().selectedBeatId, 40);
    EXPECT_EQ(selections_, 2);
}

TEST_F(CompressedEcgControlTest, WithoutBeatModeArrowsDoNothingAndPagesStillMove) {
    beatsEverySecond(200);
    control_.setSelectionMode(0);
    selectBeat(5);
    control_.keyDown(Key::Right);
    EXPECT_EQ(state().selectedBeatId, 5);
    control_.keyDown(Key::PageDown);
    EXPECT_EQ(state().startTime, 100.0);
    EXPECT_EQ(state().selectedBeatId, 5);
}

TEST(CompressedEcgControl, WithoutASignalKeysAndWheelAreIgnored) {
    int redraws = 0;
    CompressedEcgControl control([&redraws] { ++redraws; }, {});
    control.setStartTime(30.0);
    // Taken after setStartTime, which may redraw by itself, so that only the keys and the wheel
    // are measured.
    const int before = redraws;
    for (const Key key : {Key::NumpadPlus, Key::NumpadMinus, Key::PageDown, Key::PageUp, Key::Home, Key::End}) {
        EXPECT_FALSE(control.keyDown(key));
    }
    control.wheel(3, false);
    control.wheel(-3, true);
    EXPECT_EQ(redraws, before);
    EXPECT_EQ(control.state().lineLength, 10.0);
    EXPECT_EQ(control.scrollMaximum(), 0);
}

TEST_F(CompressedEcgControlTest, SetSignalStartsAtTheBeginningAndDetachingKeepsTheRest) {
    control_.setScrollPosition(7);
    control_.setSignal(signal_.get());
    EXPECT_EQ(state().startTime, 0.0);
    beatsEverySecond(10);
    control_.setLineCount(6);
    // Detaching drops both pointers but leaves settings such as the line count; without a signal
    // there is nothing to scroll and keys are refused again.
    control_.detach();
    EXPECT_EQ(state().beatList, nullptr);
    EXPECT_EQ(state().signal, nullptr);
    EXPECT_EQ(state().lineCount, 6);
    EXPECT_EQ(control_.scrollMaximum(), 0);
    EXPECT_FALSE(control_.keyDown(Key::End));
}

} // namespace
} // namespace zazudi::components
