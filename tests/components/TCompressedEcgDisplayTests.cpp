/*
 * Drives the compressed ECG widget with synthetic data and checks that keys, wheel, mouse and
 * scroll bar all end in the same control state. The fixture wires a signal and a beat list in
 * memory to the display, and its helpers deliver events through QApplication::sendEvent, which
 * returns after they are handled, so results can be read at once. The last tests draw to an image
 * with unusable colours and with no data.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "MemorySignal.h"
#include "TestLog.h"
#include "components/QtColor.h"
#include "components/TCompressedEcgDisplay.h"

namespace zazudi::components {
namespace {

// Twenty minutes of one channel at 250 Hz with a spike every second, and a beat on each spike.
class TCompressedEcgDisplayTest : public ::testing::Test {
protected:
    TCompressedEcgDisplayTest() {
        std::vector<std::vector<signed char>> samples(1, std::vector<signed char>(1200 * 250));
        // The spike sits one sample after the full second, 4 ms at 250 Hz. The last index used is
        // 299751 of 300000, so i + 1 stays in range.
        for (std::size_t i = 0; i < samples[0].size(); i += 250) samples[0][i + 1] = 100;
        signal_ = std::make_unique<test::MemorySignal>(std::move(samples), 250);
        for (int i = 0; i < 1200; ++i) {
            beats::TBeat beat;
            beat.time = i;
            beat.duration = 0.5;
            beat.setValue(beats::TBeat::RR, 1.0);
            beats_.addBeat(beat);
        }
        // The page is 1000 pixels wide once the scroll bar has taken its share; the click test
        // depends on that width.
        display_.resize(1020, 400);
        display_.show();
        display_.control().setSignal(signal_.get());
        display_.control().setBeatList(&beats_);
        display_.control().setSelectionMode(1);
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&display_, &event);
    }

    void turnWheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&display_, &event);
    }

    const QScrollBar& scrollBar() const { return *display_.findChild<QScrollBar*>(); }

    std::unique_ptr<test::MemorySignal> signal_;
    test::MemoryBeatList beats_;
    // The control is given plain pointers to the signal and the beats. Members are destroyed in
    // reverse order, so the display, declared last, goes before the data it points to.
    TCompressedEcgDisplay display_;
};

TEST_F(TCompressedEcgDisplayTest, ScrollBarFollowsThePageAndMovesIt) {
    EXPECT_EQ(scrollBar().maximum(), 110);
    EXPECT_EQ(scrollBar().pageStep(), 10);
    EXPECT_EQ(scrollBar().width(), TCompressedEcgDisplay::kScrollBarWidth);
    display_.control().setStartTime(250.0);
    EXPECT_EQ(scrollBar().value(), 25);
    const_cast<QScrollBar&>(scrollBar()).setValue(40);
    EXPECT_EQ(display_.state().startTime, 400.0);
}

// Both presses carry the same key code; only KeypadModifier tells the keypad's plus from the one
// on the main keys.
TEST_F(TCompressedEcgDisplayTest, KeypadPlusShortensTheLinesAndThePlainPlusDoesNot) {
    display_.control().setLineLength(30.0);
    press(Qt::Key_Plus);
    EXPECT_EQ(display_.state().lineLength, 30.0);
    press(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(display_.state().lineLength, 20.0);
    press(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(display_.state().lineLength, 30.0);
}

TEST_F(TCompressedEcgDisplayTest, WheelStepsByWholeNotches) {
    display_.control().setStartTime(100.0);
    // Three turns of -40 add up to one notch of 120. The parts must be kept between events, and
    // the full notch moves the page by one line of 10 s.
    turnWheel(-40);
    turnWheel(-40);
    EXPECT_EQ(display_.state().startTime, 100.0) << "two thirds of a notch";
    turnWheel(-40);
    EXPECT_EQ(display_.state().startTime, 110.0);
    // Lines are 10 s long at this point, so a Ctrl notch up leaves them as they are, and a notch
    // down lengthens them to 20 s.
    turnWheel(120, Qt::ControlModifier);
    EXPECT_EQ(display_.state().lineLength, 10.0);
    turnWheel(-120, Qt::ControlModifier);
    EXPECT_EQ(display_.state().lineLength, 20.0);
}

TEST_F(TCompressedEcgDisplayTest, ClickSelectsAndTellsTheView) {
    int told = 0;
    QObject::connect(&display_, &TCompressedEcgDisplay::selectBeat, [&told] { ++told; });
    // Lines of 40 rows on a page 1000 columns wide: line 2 at 3.1 s is the beat at 23 s.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(310, 85), QPointF(310, 85), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&display_, &click);
    EXPECT_EQ(display_.state().selectedBeatId, 23);
    EXPECT_EQ(told, 1);
    // Moving with the arrow key announces the selection just as the click does, so the count goes
    // up again.
    press(Qt::Key_Right);
    EXPECT_EQ(display_.state().selectedBeatId, 24);
    EXPECT_EQ(told, 2);
}

TEST_F(TCompressedEcgDisplayTest, UnusableColoursDrawTheDefaultWithOneLogLine) {
    display_.control().setColorCode("Background", -1);
    database::EcgColorData group;
    group.baseColors.set("Signal", "abc");
    group.classColors.set("Normal", "0x00FF00");
    ColorCodes& codes = const_cast<ColorCodes&>(display_.state().colorCodes);
    codes.applyGroup(group);
    const std::string background = "Código de color Background sin color válido (\"\"): se dibuja con el predefinido";
    const std::string trace = "Código de color Signal sin color válido (\"abc\"): se dibuja con el predefinido";
    // The count is taken before drawing so that lines logged earlier do not matter. Two drawings
    // must add one line for each of the two colours, not one per drawing.
    const int before = test::countLogged(background) + test::countLogged(trace);
    QImage image;
    EXPECT_NO_THROW(image = display_.renderImage(QSize(1000, 400)));
    EXPECT_NO_THROW(display_.renderImage(QSize(1000, 400)));
    EXPECT_EQ(test::countLogged(background) + test::countLogged(trace), before + 2);
    // The bottom right corner holds no trace, so it shows the default background.
    EXPECT_EQ(image.pixelColor(999, 399), QColor(Qt::white));
}

// Neither a signal nor a beat list is set, and the selected id refers to no beat; drawing must
// still give a white page.
TEST(TCompressedEcgDisplay, DrawsWithoutModels) {
    TCompressedEcgDisplay display;
    display.control().setSelectedBeatId(3);
    const QImage image = display.renderImage(QSize(300, 200));
    EXPECT_EQ(image.pixelColor(299, 199), QColor(Qt::white));
}

} // namespace
} // namespace zazudi::components
