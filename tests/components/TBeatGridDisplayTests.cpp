/*
 * Exercises the two beat grid widgets through what they draw and how they answer input. The first
 * tests render a four-channel study to an image and count red pixels where the fourth channel
 * belongs. The GridDisplay tests send key, wheel and mouse events to a shown widget, then compare
 * the control's state with the scroll bar, since the two must agree whichever of them moved.
 */
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "components/TBeatClassDisplay.h"
#include "components/TBeatSelectionDisplay.h"

namespace zazudi::components {
namespace {

// TColor keeps red in its low byte, the reverse of QRgb, so this is the same colour as qRgb(255,
// 0, 0).
constexpr TColor kRed = 0x0000FF;

// Pixels of the colour inside the rectangle.
int pixelsOf(const QImage& image, const QRect& area, QRgb colour) {
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    // The area must lie within the image.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

// The fourth band of the first cell (cell size 50: plot 90 pixels high, bands of 22 from y = 5).
const QRect kFourthBand(0, 5 + 3 * 22, 50, 22);

TEST(TBeatClassDisplay, AFourChannelStudyDrawsTheFourthBand) {
    test::GridFixture fixture(4);
    fixture.addClass(1, 0, "", 3);
    TBeatClassDisplay display;
    display.resize(220, 420);
    display.control().setColorCode("N", kRed);
    display.control().setBeatClassification(&fixture.classification);
    const QImage image = display.renderImage(QSize(200, 420));
    EXPECT_GT(pixelsOf(image, kFourthBand, qRgb(255, 0, 0)), 20);
}

TEST(TBeatSelectionDisplay, AFourChannelStudyDrawsTheFourthBand) {
    test::GridFixture fixture(4);
    fixture.addClass(1, 0, "", 3);
    TBeatSelectionDisplay display;
    display.resize(220, 420);
    display.control().setColorCode("N", kRed);
    display.control().setBeatClassification(&fixture.classification);
    display.control().setSelectedClassId(1);
    const QImage image = display.renderImage(QSize(200, 420));
    EXPECT_GT(pixelsOf(image, kFourthBand, qRgb(255, 0, 0)), 20);
}

class GridDisplay : public ::testing::Test {
protected:
    GridDisplay() {
        // The last argument falls from 20 to 1 as the id rises. The tests rely on the cells
        // standing in id order, with class 2 in the second cell.
        for (int id = 1; id <= 20; ++id) fixture.addClass(id, 0, "", 21 - id);
        display.resize(170, 200);  // 3 columns, 2 rows
        display.show();
        display.control().setBeatClassification(&fixture.classification);
        QObject::connect(&display, &TBeatClassDisplay::selectClass, [this] { ++selections; });
    }

    test::GridFixture fixture;
    TBeatClassDisplay display;
    int selections = 0;
};

// With three columns, Down adds 3 to the class: 1, 4, 7, 10. Class 10 is in row 3 counted from 0,
// so with two rows in view the first becomes row 2. Twenty classes fill 7 rows, and 7 - 2 gives
// the maximum of 5.
TEST_F(GridDisplay, KeysMoveTheCurrentClassAndTheScrollBarFollows) {
    for (int i = 0; i < 3; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&display, &down);
    }
    EXPECT_EQ(display.control().selectedClassId(), 10);
    EXPECT_EQ(display.scrollBar()->value(), 2);
    EXPECT_EQ(display.scrollBar()->maximum(), 5);
    EXPECT_EQ(selections, 3);
}

TEST_F(GridDisplay, TheScrollBarAndTheWheelScrollTheRows) {
    display.scrollBar()->setValue(3);
    EXPECT_EQ(display.control().grid().firstRow(), 3);
    // An angle delta of 120 is one wheel notch, and a positive one scrolls up: row 3 becomes row
    // 2.
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&display, &up);
    EXPECT_EQ(display.control().grid().firstRow(), 2);
    EXPECT_EQ(display.scrollBar()->value(), 2);
}

TEST_F(GridDisplay, CtrlClickFlagsAndADoubleClickClears) {
    // Cells are 50 pixels wide, so x = 60 falls in the second cell.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 10), QPointF(60, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::ControlModifier);
    QApplication::sendEvent(&display, &press);
    EXPECT_EQ(display.control().getMultipleSelectionClasses(), std::vector<int>{2});
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(60, 10), QPointF(60, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&display, &twice);
    EXPECT_EQ(display.control().getMultipleSelectionCount(), 0);
}

} // namespace
} // namespace zazudi::components
