/*
 * Drives CellGridControl through its sizes, ids, keys, mouse and wheel calls, and checks the
 * current cell, the first visible row, the flags, the cell size and how often a selection is
 * reported. The Grid fixture attaches and fills a control, then sets the selection count to zero
 * so that a test sees just the events it causes. The expected numbers follow from the geometry:
 * position p is in row p / 3 and column p % 3, and its id is 10 * (p + 1). Key moves run as a
 * table; pointer, wheel and list changes have tests of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/CellGridControl.h"

namespace zazudi::components {
namespace {

using Key = CellGridControl::Key;
using Button = CellGridControl::Button;
using Modifiers = CellGridControl::Modifiers;

// A grid of cell size 50 (cells 50 x 100) on a widget of 170 x 200: 3 columns, 2 rows, ids 10, 20, ...
struct Grid {
    // The callbacks capture this, so a Grid must stay where it was built: a copy would go on
    // counting in the first object.
    explicit Grid(int count, int current = 0) : control(-999) {
        control.onSelect = [this] { ++selections; };
        control.onRepaint = [this] { ++repaints; };
        control.setSize(170, 200);
        control.setAttached(true);
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) ids.push_back(10 * (i + 1));
        control.resetTo(ids);
        // Position 0 needs no call, as a freshly filled list already starts there.
        if (current > 0) control.setCurrentIndex(current);
        selections = 0;
    }
    CellGridControl control;
    int selections = 0;
    int repaints = 0;
};

struct KeyCase {
    std::string name;
    int count;
    int current;
    int firstRow;  // scrolled there first (through the scroll bar)
    Key key;
    int expectedCurrent;
    int expectedFirstRow;
    bool fires;
};

class CellGridKeys : public ::testing::TestWithParam<KeyCase> {};

// The scroll bar moves after the current cell is set, so a case can start with that cell out of
// view. PageDown from 1 goes two visible rows of 3 on, 1 + 6 = 7, which is row 2, and the view
// follows just far enough, to first row 1. DownOnLastDoesNothing starts with row 3 out of view and
// stays at first row 0, so a key that moves nothing does not scroll either.
TEST_P(CellGridKeys, MoveTheCurrentCellAndScroll) {
    const KeyCase& c = GetParam();
    Grid grid(c.count, c.current);
    grid.control.scrollBarMoved(c.firstRow);
    // True even with an empty list or at the end of one; the missing event, not this result, shows
    // that nothing moved.
    EXPECT_TRUE(grid.control.keyDown(c.key));
    EXPECT_EQ(grid.control.currentIndex(), c.expectedCurrent);
    EXPECT_EQ(grid.control.firstRow(), c.expectedFirstRow);
    EXPECT_EQ(grid.selections, c.fires ? 1 : 0);
}

// 3 columns, 2 rows visible.
INSTANTIATE_TEST_SUITE_P(
    Table, CellGridKeys,
    ::testing::Values(KeyCase{"DownInView", 10, 1, 0, Key::Down, 4, 0, true},
                      KeyCase{"DownBelowScrolls", 10, 4, 0, Key::Down, 7, 1, true},
                      KeyCase{"DownStopsAtLast", 10, 8, 1, Key::Down, 9, 2, true},
                      KeyCase{"DownOnLastDoesNothing", 10, 9, 0, Key::Down, 9, 0, false},
                      KeyCase{"UpAboveScrolls", 10, 4, 1, Key::Up, 1, 0, true},
                      KeyCase{"UpStopsAtFirst", 10, 1, 0, Key::Up, 0, 0, true},
                      KeyCase{"LeftAcrossRowScrolls", 10, 3, 1, Key::Left, 2, 0, true},
                      KeyCase{"LeftOnFirstDoesNothing", 10, 0, 0, Key::Left, 0, 0, false},
                      KeyCase{"RightAcrossRowScrolls", 10, 5, 0, Key::Right, 6, 1, true},
                      KeyCase{"RightOnLastDoesNothing", 10, 9, 2, Key::Right, 9, 2, false},
                      KeyCase{"PageDown", 10, 1, 0, Key::PageDown, 7, 1, true},
                      KeyCase{"PageDownStopsAtLast", 10, 7, 1, Key::PageDown, 9, 2, true},
                      KeyCase{"PageUp", 10, 9, 2, Key::PageUp, 3, 1, true},
                      KeyCase{"Home", 10, 9, 2, Key::Home, 0, 0, true},
                      KeyCase{"End", 10, 1, 0, Key::End, 9, 2, true},
                      KeyCase{"EmptyListDown", 0, 0, 0, Key::Down, 0, 0, false},
                      KeyCase{"EmptyListEnd", 0, 0, 0, Key::End, 0, 0, false},
                      KeyCase{"EmptyListRight", 0, 0, 0, Key::Right, 0, 0, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Having no list differs from having an empty one: here the key is refused, while the EmptyList
// cases above take it.
TEST(CellGridControl, KeysWithoutAListAreIgnored) {
    CellGridControl control(-999);
    EXPECT_FALSE(control.keyDown(Key::Down));
}

// The range includes both ends, 40 and 100. A numpad step outward from either end leaves the size
// as it is.
TEST(CellGridControl, CellSizeKeepsItsRange) {
    Grid grid(10);
    for (int size : {35, 105, 50}) grid.control.setCellSize(size);
    EXPECT_EQ(grid.control.cellSize(), 50);
    grid.control.setCellSize(100);
    grid.control.keyDown(Key::NumpadPlus);
    EXPECT_EQ(grid.control.cellSize(), 100);
    grid.control.setCellSize(40);
    grid.control.keyDown(Key::NumpadMinus);
    EXPECT_EQ(grid.control.cellSize(), 40);
}

// One step with Shift changes the size by 10. Without Shift a negative step goes down the list; 20
// ids fill 7 rows, so there is room for first row 2.
TEST(CellGridControl, WheelWithShiftSizesWithoutScrollsOneRowPerStep) {
    Grid grid(20);
    grid.control.wheel(1, true);
    EXPECT_EQ(grid.control.cellSize(), 60);
    // Back to 50, so that the fixture's 3 columns and 2 rows hold for the scrolling.
    grid.control.setCellSize(50);
    grid.control.wheel(-2, false);
    EXPECT_EQ(grid.control.firstRow(), 2);
    grid.control.wheel(1, false);
    EXPECT_EQ(grid.control.firstRow(), 1);
    grid.control.wheel(0, true);
    EXPECT_EQ(grid.control.cellSize(), 50);
}

TEST(CellGridControl, ClickInTheEmptyTrailingCellSelectsTheLast) {
    Grid grid(7);                          // rows of 3: the last row holds position 6 only
    grid.control.scrollBarMoved(1);        // rows 1 and 2 visible
    // Column 2 of the second visible row is position 2 * 3 + 2 = 8, past the end of the 7 ids, and
    // is brought back to 6.
    grid.control.mouseDown(Button::Left, {}, 2 * 50 + 10, 100 + 10);
    EXPECT_EQ(grid.control.currentIndex(), 6);
    EXPECT_EQ(grid.control.selectedId(), 70);
    EXPECT_EQ(grid.selections, 1);
}

TEST(CellGridControl, ClickOutsideTheCellsOrOnTheCurrentDoesNothing) {
    Grid grid(7);
    grid.control.mouseDown(Button::Left, {}, 3 * 50 + 1, 10);  // right of the last column
    grid.control.mouseDown(Button::Left, {}, 10, 10);          // the current cell
    EXPECT_EQ(grid.selections, 0);
    // The right button selects too: x 60 is in column 1, position 1.
    grid.control.mouseDown(Button::Right, {}, 60, 10);
    EXPECT_EQ(grid.control.selectedId(), 20);
}

// The modifiers are given as Shift, then Ctrl. Ctrl flips the flag of one cell without reporting a
// selection. Shift flags from the current cell through the clicked one, here positions 0 to 2, and
// makes the clicked one current, which is why repeating the click clears the flags.
TEST(CellGridControl, CtrlClickTogglesShiftClickFlagsARange) {
    Grid grid(7);
    grid.control.mouseDown(Button::Left, {false, true}, 10, 10);
    EXPECT_EQ(grid.control.flaggedIds(), std::vector<int>{10});
    EXPECT_EQ(grid.selections, 0);
    grid.control.mouseDown(Button::Left, {false, true}, 10, 10);
    EXPECT_TRUE(grid.control.flaggedIds().empty());
    grid.control.mouseDown(Button::Left, {true, false}, 110, 10);
    EXPECT_EQ(grid.control.flaggedIds(), (std::vector<int>{10, 20, 30}));
    grid.control.mouseDown(Button::Left, {true, false}, 110, 10);  // on the current cell
    EXPECT_TRUE(grid.control.flaggedIds().empty());
}

TEST(CellGridControl, FlagsStayForTheSameListAndGoForAnother) {
    Grid grid(4);
    grid.control.mouseDown(Button::Left, {true, false}, 60, 10);
    ASSERT_EQ(grid.control.flaggedIds(), (std::vector<int>{10, 20}));
    grid.control.setIds({10, 20, 30, 40});
    EXPECT_EQ(grid.control.flaggedIds(), (std::vector<int>{10, 20}));
    grid.control.setIds({20, 10, 30, 40});  // re-sorted
    EXPECT_TRUE(grid.control.flaggedIds().empty());
    // Flags a cell again, since the re-sorted list has cleared the earlier ones; without this the
    // last check would pass whatever the shorter list did.
    grid.control.mouseDown(Button::Left, {false, true}, 10, 10);
    grid.control.setIds({20, 10, 30});  // a member less
    EXPECT_TRUE(grid.control.flaggedIds().empty());
}

// Setting the position alone does not scroll. Position 16 is in row 5, and showSelection puts that
// row on top, whereas the Down key above scrolls only until the new row shows at the bottom.
TEST(CellGridControl, ShowSelectionScrollsTheCurrentCellIntoView) {
    Grid grid(20, 16);
    ASSERT_EQ(grid.control.firstRow(), 0);
    grid.control.showSelection();
    EXPECT_EQ(grid.control.firstRow(), 5);
}

// The shorter list leaves position 2 without an id, so selectedId falls back to the value given to
// the constructor. The two calls together report one selection.
TEST(CellGridControl, SelectionWithoutAnEntryGivesTheNoneIdAndFires) {
    Grid grid(3, 2);
    grid.control.setIds({10});
    grid.control.selectionChanged();
    EXPECT_EQ(grid.control.selectedId(), -999);
    EXPECT_EQ(grid.selections, 1);
}

} // namespace
} // namespace zazudi::components
