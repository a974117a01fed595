#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MemorySignal.h"
#include "StripFixture.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "components/LinearEcgGeometry.h"
#include "components/LinearEcgRenderer.h"
#include "components/QtColor.h"

namespace zazudi::components {
namespace {

// The strip of the fixture drawn into a 1000 x 420 image.
QImage drawStrip(const LinearEcgState& state) {
    QImage image(1000, 420, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    LinearEcgRenderer().draw(painter, QRectF(0, 0, 1000, 420), state);
    return image;
}

std::string badCodeLine(const std::string& name, const std::string& value) {
    return "Código de color " + name + " sin color válido (\"" + value + "\"): se dibuja con el predefinido";
}

// (2, 30) lies on no grid dot or line of the 1000-pixel, 10-second strip (dots every 4 pixels, lines
// every 20) and far from the flat trace at y = 210.
constexpr int kPlainX = 2;
constexpr int kPlainY = 30;

TEST(LinearEcgRendererTest, ARemovedHighlightCodeIsDrawnInItsDefaultAndLoggedOnce) {
    test::StripFixture strip(30);
    strip.control.setColorCode("Highlight", -1);
    strip.control.setHighlight(0, 5);
    const std::string line = badCodeLine("Highlight", "");
    const int before = test::countLogged(line);
    QImage image;
    EXPECT_NO_THROW(image = drawStrip(strip.control.state()));
    EXPECT_NO_THROW(drawStrip(strip.control.state()));
    EXPECT_EQ(image.pixelColor(kPlainX, kPlainY), toQColor(15790304));
    EXPECT_EQ(test::countLogged(line), before + 1);
}

TEST(LinearEcgRendererTest, ARemovedBackgroundIsDrawnWhite) {
    test::StripFixture strip(30);
    strip.control.setColorCode("Background", -1);
    EXPECT_EQ(drawStrip(strip.control.state()).pixelColor(kPlainX, kPlainY), QColor(Qt::white));
}

TEST(LinearEcgRendererTest, HighlightIsCutAtTheWindow) {
    test::StripFixture strip(30);
    strip.control.setStartTime(5);
    strip.control.setHighlight(0, 6);  // 5 .. 6 s shows, x 0 .. 100
    const QImage image = drawStrip(strip.control.state());
    EXPECT_EQ(image.pixelColor(kPlainX, kPlainY), toQColor(15790304));
    EXPECT_EQ(image.pixelColor(102, kPlainY), QColor(Qt::white));
}

TEST(LinearEcgRendererTest, ATypeColourWithoutANumberDrawsTheTraceColourAndIsLoggedOnce) {
    test::BasicLabels labels;
    test::TempFolder folder;
    test::StripFixture strip(30);
    strip.addBeats(4);
    beats::TRawFileBeatClassification classification(&strip.signal, &strip.beatList, folder / "s.class",
                                                     beats::FileMode::CreateNew);
    classification.createClass(1)->setLabel(1);  // "V"
    classification.getClass(1)->addBeat(1);
    strip.control.setBeatClassification(&classification);
    database::EcgColorData group;
    group.classColors.set("V", "abc");
    strip.control.setColorGroup(group);
    const std::string line = badCodeLine("V", "abc");
    const int before = test::countLogged(line);
    QImage image;
    EXPECT_NO_THROW(image = drawStrip(strip.control.state()));
    EXPECT_NO_THROW(drawStrip(strip.control.state()));
    EXPECT_EQ(test::countLogged(line), before + 1);
    EXPECT_EQ(image.pixelColor(151, 210), QColor(Qt::black));  // beat 1 spans x 120 .. 180
    strip.control.setBeatClassification(nullptr);
}

// Whether any pixel of the rectangle is near pure blue, the colour the labels are given.
bool hasBlue(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.blue() > 150 && colour.red() < 100 && colour.green() < 100) return true;
        }
    return false;
}

// The 10-second strip starts on a whole second: its label would stand half outside the left edge.
TEST(LinearEcgRendererTest, TimeLabelsTheEdgeWouldCutAreLeftOut) {
    test::StripFixture strip(30);
    strip.control.setColorCode("TimeLabel", 0xFF0000);  // blue: the colour codes are BGR
    const QImage image = drawStrip(strip.control.state());
    EXPECT_FALSE(hasBlue(image, QRect(0, 380, 20, 40)));
    EXPECT_TRUE(hasBlue(image, QRect(470, 380, 60, 40)));  // 5 s, whole
}

TEST(LinearEcgRendererTest, DrawsNothingOutsideItsTarget) {
    test::StripFixture strip(30);
    QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter painter(&image);
    LinearEcgRenderer().draw(painter, QRectF(0, 40, 1000, 420), strip.control.state());
    painter.end();
    EXPECT_EQ(image.pixelColor(500, 20), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(500, 480), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(500, 40 + 210), QColor(Qt::black));  // the trace, moved with the target
}

} // namespace
} // namespace zazudi::components

namespace zazudi::components {
namespace {

// Whether any pixel of the rectangle is the trace's black.
bool hasTrace(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == QColor(Qt::black)) return true;
        }
    return false;
}

// The flat strip drawn on screen (more samples than pixels) and at print resolution (more pixels
// than samples): both carry the 1-mV pulse at the right edge, standing above the flat trace.
TEST(LinearEcgRendererTest, EveryResolutionCarriesTheCalibrationPulse) {
    test::StripFixture strip(30);
    for (const int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        QImage image(1000 * scale, 420 * scale, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        LinearEcgRenderer().draw(painter, QRectF(0, 0, image.width(), image.height()), strip.control.state());
        painter.end();
        const int baseline = 210 * scale;
        const QRect aboveTheTrace(0, baseline - 60 * scale, image.width(), 50 * scale);
        EXPECT_TRUE(hasTrace(image, aboveTheTrace.adjusted(image.width() - 40 * scale, 0, 0, 0)));
        EXPECT_FALSE(hasTrace(image, aboveTheTrace.adjusted(0, 0, -image.width() / 2, 0)));
    }
}

// The flat trace moved down onto the clock labels' row: the 5-second label is written on the
// paper's colour, so no trace pixel shows inside its text, where the trace ran through the digits.
TEST(LinearEcgRendererTest, ATraceDoesNotCrossTheClockLabels) {
    test::StripFixture strip(30);
    strip.control.setColorCode("TimeLabel", 0xFF0000);
    LinearEcgState state = strip.control.state();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, state.fontPixelSize));
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int labelTop = 420 - metrics.height() - 5;
    const int middle = labelTop + metrics.height() / 2;
    const LinearEcgGeometry geometry(state, 1000, 420);
    state.verticalOffset = (middle - geometry.baseline(0) + 0.5) / (geometry.tenMillimetres() * 0.1);
    ASSERT_EQ(LinearEcgGeometry(state, 1000, 420).baseline(0), middle);
    const QImage image = drawStrip(state);
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("00:00:05"));
    const QRect label(500 - textWidth / 2, labelTop, textWidth, metrics.height());
    EXPECT_TRUE(hasBlue(image, label));
    EXPECT_FALSE(hasTrace(image, label));
    EXPECT_TRUE(hasTrace(image, QRect(100, middle - 1, 100, 3)));  // the trace itself is there
}

// The rows of the image's left 100 columns that hold a pixel near the colour.
std::set<int> rowsWith(const QImage& image, const std::function<bool(const QColor&)>& near) {
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 100; ++x)
            if (near(image.pixelColor(x, y))) rows.insert(y);
    return rows;
}

// A short strip of three leads, as the study window's bottom pane shows: the date stood a row above
// the clock, where the last lead's name is, and the name covered it.
TEST(LinearEcgRendererTest, TheDateKeepsClearOfTheLastLeadsName) {
    test::StripFixture strip(30, 3);
    for (int c = 0; c < 3; ++c) strip.signal.getChannel(c)->setName("Canal " + std::to_string(c + 1));
    strip.control.setSignalStart(46370.5);
    strip.control.setColorCode("TimeLabel", 0xFF0000);  // blue: the colour codes are BGR
    strip.control.setColorCode("NameLabel", 0x0000FF);  // red
    QImage image(1000, 130, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        LinearEcgRenderer().draw(painter, QRectF(0, 0, 1000, 130), strip.control.state());
    }
    const std::set<int> date =
        rowsWith(image, [](const QColor& c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; });
    const std::set<int> names =
        rowsWith(image, [](const QColor& c) { return c.red() > 150 && c.blue() < 100 && c.green() < 100; });
    ASSERT_FALSE(date.empty());
    ASSERT_FALSE(names.empty());
    EXPECT_GT(*date.begin(), *names.rbegin()) << "the date's rows reach up to the last name's";
}

} // namespace
} // namespace zazudi::components

namespace zazudi::components {
namespace {

// Three leads of 30 s at 250 Hz: lead 1 with a 4-mV R wave (a triangle of 40 ms up to 127) at
// 5 s and a 1.2-mV one at 2 s, lead 3 with a 4-mV S wave at 7 s; the rest flat.
std::vector<std::vector<signed char>> tallBeats() {
    std::vector<std::vector<signed char>> leads(3, std::vector<signed char>(30 * 250));
    const auto wave = [&leads](int lead, int centre, int peak) {
        for (int i = -5; i <= 5; ++i)
            leads[static_cast<std::size_t>(lead)][static_cast<std::size_t>(centre + i)] =
                static_cast<signed char>(peak * (5 - std::abs(i)) / 5);
    };
    wave(0, 1250, 127);
    wave(0, 500, 40);
    wave(2, 1750, -127);
    return leads;
}

// The columns of rows [top, bottom) that hold the clip marks' red.
std::vector<int> redColumns(const QImage& image, int top, int bottom) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() > 150 && colour.green() < 100 && colour.blue() < 100) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

// At 10 mm/mV a 4-mV wave of a three-lead strip runs past the strip's edge, where it was cut flat
// without a sign. On screen (samples squeezed into columns) and at print resolution (samples
// spread over columns) a red wedge stands on the edge it crossed, over the wave; the 1.2-mV wave
// that fits the strip gets none.
TEST(LinearEcgRendererTest, AWaveTallerThanTheStripIsMarkedWhereTheEdgeCutsIt) {
    test::MemorySignal signal(tallBeats(), 250);
    signal.setRange(-4.0, 4.0);
    LinearEcgControl control;
    control.setSize(1000, 440);
    control.setSignal(&signal);
    for (const int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        QImage image(1000 * scale, 420 * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            LinearEcgRenderer().draw(painter, QRectF(0, 0, image.width(), image.height()), control.state());
        }
        const int band = 8 * scale;
        const std::vector<int> top = redColumns(image, 0, band);
        ASSERT_FALSE(top.empty());
        EXPECT_GE(top.back(), 500 * scale - 10 * scale);
        EXPECT_LE(top.front(), 500 * scale + 10 * scale);
        EXPECT_GT(top.front(), 400 * scale) << "a mark over the 1.2-mV wave at 2 s";
        const std::vector<int> bottom = redColumns(image, image.height() - band, image.height());
        ASSERT_FALSE(bottom.empty());
        EXPECT_GE(bottom.back(), 700 * scale - 10 * scale);
        EXPECT_LE(bottom.front(), 700 * scale + 10 * scale);
    }
}

} // namespace
} // namespace zazudi::components
