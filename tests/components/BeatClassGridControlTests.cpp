/*
 * Checks how the class grid turns a beat classification into an ordered, filtered list of cells,
 * and how selection and flags follow that list. The fixture attaches four classes to a sized
 * control; the tests then drive it through the type filter, mouse clicks or id setters and read
 * back ids, selection and picture. Tests that change the classification directly call
 * updateGraphic() before they read the list again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridFixture.h"
#include "components/BeatClassGridControl.h"

namespace zazudi::components {
namespace {

// Classes 1 "N" (12 beats), 2 "V" (40), 3 "V/1" (7), 4 "v"... labels come from the basic table, so
// letter case in the filter is what is tested.
class BeatClassGrid : public ::testing::Test {
protected:
    // The callback goes in before the classification, so the selection made on attaching is
    // counted too: a test body starts with selections at 1 and the cells in the order 2, 1, 3, 4.
    BeatClassGrid() {
        fixture.addClass(1, 0, "", 12);
        fixture.addClass(2, 1, "", 40);
        fixture.addClass(3, 1, "1", 7);
        fixture.addClass(4, 1, "", 3);
        control.onSelectClass = [this] { ++selections; };
        control.grid().setSize(170, 200);
        control.setBeatClassification(&fixture.classification);
    }

    test::GridFixture fixture;
    BeatClassGridControl control;
    int selections = 0;
};

struct FilterCase {
    std::string name;
    std::string filter;
    std::vector<int> ids;
};

class BeatClassGridFilter : public BeatClassGrid, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(BeatClassGridFilter, ListsWholeLabelsByMemberCount) {
    // The filter compares the whole label, so "V" lists classes 2 and 4 but not class 3, whose
    // label is "V/1".
    control.setSelectedTypeLabel(GetParam().filter);
    EXPECT_EQ(control.grid().ids(), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Table, BeatClassGridFilter,
                         ::testing::Values(FilterCase{"Empty", "", {2, 1, 3, 4}},
                                           FilterCase{"UpperV", "V", {2, 4}},
                                           FilterCase{"LowerV", "v", {2, 4}},
                                           FilterCase{"Subtype", "v/1", {3}},
                                           FilterCase{"NoLabel", "---", {}}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// Class 7 is added before class 5 and both tie with class 1 at 12 beats, so the run 1, 5, 7 shows
// that the id breaks the tie and not the order of adding.
TEST_F(BeatClassGrid, EqualCountsAreOrderedById) {
    fixture.addClass(7, 2, "", 12);
    fixture.addClass(5, 3, "", 12);
    control.updateGraphic();
    EXPECT_EQ(control.grid().ids(), (std::vector<int>{2, 1, 5, 7, 3, 4}));
}

TEST_F(BeatClassGrid, AttachingSelectsTheLargestClass) {
    EXPECT_EQ(control.selectedClassId(), 2);
    EXPECT_EQ(selections, 1);
}

// No class stands at the current cell: the id names no class, neither the unclassified (0) nor the
// deleted beats (-1), and the owner still hears of it.
TEST_F(BeatClassGrid, AnEmptyFilterResultGivesNoClassAndFires) {
    control.setSelectedTypeLabel("---");
    EXPECT_EQ(control.selectedClassId(), BeatClassGridControl::kNoClass);
    EXPECT_EQ(selections, 2);
}

TEST_F(BeatClassGrid, AClickInTheEmptyTrailingCellSelectsTheLastClass) {
    control.grid().mouseDown(CellGridControl::Button::Left, {}, 110, 110);  // position 5 of 4
    EXPECT_EQ(control.selectedClassId(), 4);
}

TEST_F(BeatClassGrid, SetSelectedClassIdTakesListedClassesOnly) {
    // The filter leaves classes 2 and 4. Class 1 is hidden, so asking for it keeps the selection
    // on 2, while class 4 is accepted and stands at index 1.
    control.setSelectedTypeLabel("V");
    control.setSelectedClassId(1);
    EXPECT_EQ(control.selectedClassId(), 2);
    control.setSelectedClassId(4);
    EXPECT_EQ(control.selectedClassId(), 4);
    EXPECT_EQ(control.grid().currentIndex(), 1);
}

// An edit elsewhere re-sorts the classes: flags left on positions would name classes the user never
// flagged, so a command then acts on nothing.
TEST_F(BeatClassGrid, AReSortClearsTheFlags) {
    control.grid().mouseDown(CellGridControl::Button::Left, {false, true}, 60, 10);  // flags class 1
    ASSERT_EQ(control.getMultipleSelectionClasses(), std::vector<int>{1});
    // Thirty more beats take class 1 from 12 to 42, past the 40 of class 2, so the two swap
    // places. A flag kept on position 1 would now name class 2.
    for (int i = 0; i < 30; ++i) fixture.classification.getClass(1)->addBeat(fixture.addBeat(1.0, 0.8, 0.8));
    control.updateGraphic();
    ASSERT_EQ(control.grid().ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(control.getMultipleSelectionCount(), 0);
    EXPECT_TRUE(control.getMultipleSelectionClasses().empty());
}

TEST_F(BeatClassGrid, AnUnchangedListKeepsTheFlags) {
    control.grid().mouseDown(CellGridControl::Button::Left, {false, true}, 60, 10);
    control.updateGraphic();
    EXPECT_EQ(control.getMultipleSelectionClasses(), std::vector<int>{1});
}

TEST_F(BeatClassGrid, EveryChannelHasItsTemplate) {
    test::GridFixture fourChannels(4);
    fourChannels.addClass(1, 0, "", 3);
    BeatClassGridControl grid;
    grid.setBeatClassification(&fourChannels.classification);
    const BeatGridPicture picture = grid.picture();
    ASSERT_EQ(picture.channels, 4);
    ASSERT_EQ(picture.cells.size(), 1U);
    ASSERT_EQ(picture.cells[0].patterns.size(), 4U);
    EXPECT_NEAR(picture.cells[0].patterns[3].sumOfSquares(), 1.0, 1e-9);
    EXPECT_EQ(picture.cells[0].text, "3");
}

TEST_F(BeatClassGrid, TypeColoursAreLenientAndBlackWithout) {
    control.setColorCode("V", 0x0000FF);
    control.setColorCode("N", 0x00FF00);
    // A code of -1 takes the colour away again, so the "N" cell falls back to black.
    control.setColorCode("N", -1);
    const BeatGridPicture picture = control.picture();
    ASSERT_EQ(picture.cells.size(), 4U);
    EXPECT_EQ(picture.cells[0].colour, 0x0000FF);  // class 2, "V"
    EXPECT_EQ(picture.cells[1].colour, 0);         // class 1, "N" without a code
    EXPECT_EQ(picture.cells[2].colour, 0x0000FF);  // class 3, "V/1"
}

TEST(BeatClassGridAlone, WithoutAClassificationTheGridIsBlankAndQuiet) {
    BeatClassGridControl control;
    int selections = 0;
    control.onSelectClass = [&] { ++selections; };
    // Unlike a filter that matches nothing in an attached classification, setting one here must
    // not fire the callback.
    control.setSelectedTypeLabel("V");
    EXPECT_TRUE(control.picture().blank);
    EXPECT_EQ(control.getMultipleSelectionCount(), 0);
    EXPECT_EQ(selections, 0);
}

} // namespace
} // namespace zazudi::components
