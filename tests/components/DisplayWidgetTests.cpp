/*
 * Exercises DisplayWidget's painting through a probe subclass that counts its renders and can
 * throw in the middle of one. The same render override serves renderImage and the on-screen paint,
 * so the tests reach it both ways: directly for size and errors, through the event loop for the
 * merging of repaints.
 */
#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>
#include <stdexcept>

#include "TestLog.h"
#include "components/DisplayWidget.h"

namespace zazudi::components {
namespace {

// Fills its picture red, or fails half-way when told to.
class ProbeDisplay : public DisplayWidget {
public:
    bool fail = false;
    mutable int renders = 0;

    void touch() { requestRepaint(); }

protected:
    void render(QPainter& painter, const QRectF& target) const override {
        ++renders;
        painter.fillRect(target, Qt::red);
        if (fail) throw std::runtime_error("probe failed");
    }
};

TEST(DisplayWidgetTest, RendersIntoAnImageOfTheGivenSize) {
    ProbeDisplay display;
    const QImage image = display.renderImage(QSize(30, 20));
    EXPECT_EQ(image.size(), QSize(30, 20));
    EXPECT_EQ(image.pixelColor(29, 19), QColor(Qt::red));
}

TEST(DisplayWidgetTest, AFailingPaintIsLoggedOnceAndGoesNoFurther) {
    ProbeDisplay display;
    display.fail = true;
    // The log outlives a single test, so only the difference counts: two failed paints of one
    // widget add one line.
    const int before = test::countLogged("Error al dibujar QWidget: probe failed");
    EXPECT_NO_THROW(display.renderImage(QSize(10, 10)));
    EXPECT_NO_THROW(display.renderImage(QSize(10, 10)));
    EXPECT_EQ(test::countLogged("Error al dibujar QWidget: probe failed"), before + 1);
}

TEST(DisplayWidgetTest, ABurstOfChangesPaintsOnce) {
    ProbeDisplay display;
    display.resize(50, 40);
    display.show();
    QApplication::processEvents();
    // Showing the widget paints it too, so the baseline is taken after those events have run.
    const int before = display.renders;
    for (int i = 0; i < 5; ++i) display.touch();
    QApplication::processEvents();
    EXPECT_EQ(display.renders, before + 1);
}

} // namespace
} // namespace zazudi::components
