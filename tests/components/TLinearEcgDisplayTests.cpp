/*
 * Sends synthetic key, wheel and scroll bar input to a shown ECG display and checks the start
 * time, view time and pixels that result. The fixture gives a test its own 300-second signal and
 * starts the view at second 100, so a one-second step shows as 101. Events go through
 * QApplication::sendEvent, which delivers them before it returns, so the state can be read on the
 * next line.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <string>

#include "MemorySignal.h"
#include "components/TLinearEcgDisplay.h"

namespace zazudi::components {
namespace {

class DisplayTest : public ::testing::Test {
protected:
    // One channel of 300 * 250 zero samples at 250 a second makes 300 seconds.
    DisplayTest() : signal(std::vector<std::vector<signed char>>(1, std::vector<signed char>(300 * 250)), 250) {
        display.resize(1000, 440);
        display.show();
        display.control().setSignal(&signal);
        display.control().setStartTime(100);
    }
    // The display was given the signal's address, so it is detached here, while both members still
    // exist.
    ~DisplayTest() override { display.control().detach(); }

    void press(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&display, &event);
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(QPointF(500, 200), QPointF(500, 200), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&display, &event);
    }

    test::MemorySignal signal;
    TLinearEcgDisplay display;
};

struct KeyCase {
    std::string name;
    int key;
    Qt::KeyboardModifiers modifiers;
    double viewTime;
};

class DisplayKeyTest : public DisplayTest, public ::testing::WithParamInterface<KeyCase> {};

// Plus multiplies the 10-second view by 0.75 to give 7.5, and minus divides it by 0.75 to give
// 40/3. The same key codes without KeypadModifier leave it at 10.
TEST_P(DisplayKeyTest, ZoomsOnlyWithTheNumericKeypad) {
    press(GetParam().key, GetParam().modifiers);
    EXPECT_DOUBLE_EQ(display.state().viewTime, GetParam().viewTime);
}

INSTANTIATE_TEST_SUITE_P(Keys, DisplayKeyTest,
                         ::testing::Values(KeyCase{"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, 7.5},
                                           KeyCase{"KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier, 40.0 / 3},
                                           KeyCase{"MainPlus", Qt::Key_Plus, Qt::NoModifier, 10},
                                           KeyCase{"MainMinus", Qt::Key_Minus, Qt::NoModifier, 10}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DisplayTest, TakesTheFocusAndKeepsTheArrows) {
    EXPECT_EQ(display.focusPolicy(), Qt::StrongFocus);
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&display, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_DOUBLE_EQ(display.state().startTime, 101);
}

TEST_F(DisplayTest, TheScrollBarRunsAlongTheBottomAndFollowsTheStart) {
    EXPECT_EQ(display.scrollBar()->geometry(), QRect(0, 420, 1000, 20));
    // The bar counts tenths of a second: start time 100 reads as 1000, and setting 500 below moves
    // the start to 50.
    EXPECT_EQ(display.scrollBar()->value(), 1000);
    EXPECT_EQ(display.scrollBar()->maximum(), 2910);
    display.scrollBar()->setValue(500);
    EXPECT_DOUBLE_EQ(display.state().startTime, 50);
}

TEST_F(DisplayTest, SmallWheelDeltasAddUpToOneStep) {
    int scrolls = 0;
    QObject::connect(&display, &TLinearEcgDisplay::scrolled, [&scrolls] { ++scrolls; });
    // Three deltas of 40 make one notch of 120, so the start moves by one second and the signal
    // fires once, not three times.
    for (int i = 0; i < 3; ++i) wheel(40);
    EXPECT_DOUBLE_EQ(display.state().startTime, 101);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(DisplayTest, CtrlWheelZooms) {
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(display.state().viewTime, 7.5);
}

TEST_F(DisplayTest, RendersItsStripWithoutTheScrollBar) {
    // 420 is the display's height of 440 less the 20-pixel scroll bar.
    const QImage image = display.renderImage(QSize(1000, 420));
    EXPECT_EQ(image.pixelColor(500, 210), QColor(Qt::black));
}

} // namespace
} // namespace zazudi::components
