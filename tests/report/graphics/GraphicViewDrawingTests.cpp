// How the report's graphic views draw: inside their rectangle only, leaving the painter as they
// found it, at any transform, with the report's font, and without a crash where a strip has no row.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MemorySignal.h"
#include "analysis/TTrend.h"
#include "report/graphics/StripBeats.h"
#include "report/graphics/TfrxEcgView.h"
#include "report/graphics/TfrxFullDisclosureView.h"
#include "report/graphics/TfrxHistogramView.h"
#include "report/graphics/TfrxPlot3DView.h"
#include "report/graphics/TfrxPlotView.h"
#include "report/graphics/TfrxSignalView.h"
#include "report/graphics/TfrxTrendView.h"

namespace zazudi::report::graphics {
namespace {

using test::MemorySignal;

// A table of filled sample views feeds two of the tests: each entry's factory builds a fresh view,
// which is then drawn into an image flooded with this magenta, so a pixel that differs was touched
// by the view. One test draws every entry at two scales, on screen and in print, and splits the
// touched pixels by the target rectangle. The other draws a view and its clone and compares the
// two images whole. The font test stands apart and needs no view. The sample signal is shared by
// the factories, while the views are not.
const QColor kMarker(255, 0, 255);

// Three channels of a slow saw with a pacemaker mark now and then, 40 s at 250 Hz.
MemorySignal& sawSignal() {
    // Built once and returned by reference, so the signal outlives every view filled from it.
    static MemorySignal signal = [] {
        std::vector<std::vector<signed char>> samples(3, std::vector<signed char>(40960));
        for (std::size_t c = 0; c < samples.size(); ++c) {
            for (std::size_t i = 0; i < samples[c].size(); ++i)
                samples[c][i] = static_cast<signed char>(static_cast<int>((i * (c + 3)) % 200) - 100);
        }
        // The saw runs from -100 to 99 (channel 0 at i = 70: 210 % 200 - 100 = -90), so -128 can't
        // arise from it and stands for a mark alone. The marks go into channel 0, at 1000, 3000
        // and so on up to 39000.
        for (std::size_t i = 1000; i < 40960; i += 2000) samples[0][i] = -128;
        return MemorySignal(std::move(samples), 250);
    }();
    // From here on the lines run at every call, not just the first, and set the same values again.
    signal.setPacemakerMark(-128);
    for (int c = 0; c < 3; ++c) signal.getChannel(c)->setRange(-2.5, 2.5);
    // Holds a quote, a two-byte UTF-8 letter and markup characters, so drawing also meets a name
    // that is not plain ASCII.
    signal.getChannel(0)->setName("V5 \"\xC3\xA8&<");
    return signal;
}

analysis::TTrend rrSeries() {
    analysis::TTrend series;
    // The remainder runs from 0 to 10, which keeps the values between 0.8 and 1.0: i = 1 gives 37
    // % 11 = 4 and so 0.88. They therefore fit the 0 to 2 limits that the trend and histogram
    // entries set.
    for (int i = 0; i < 2000; ++i) series.add(i * 40.0, 0.8 + 0.2 * ((i * 37) % 11) / 10.0);
    return series;
}

struct Kind {
    // Printed with a failed check, as the loops give no other hint of which view failed.
    std::string name;
    std::function<std::unique_ptr<TfrxCustomGraphicView>()> make;
    // False means the view must leave even its own rectangle untouched, not merely that it may.
    bool drawsInside;
};

std::vector<Kind> kinds() {
    return {
        {"placeholder", [] { return std::make_unique<TfrxCustomGraphicView>("Placeholder"); }, true},
        {"ecg two columns",
         [] {
             auto view = std::make_unique<TfrxEcgView>("Ecg");
             // The start has to be set before setSignal, which copies the span beginning there.
             view->setStartTime(1.0);
             // Each beat is a time and an interval. Of these intervals 0.8 and 1.1 lie between
             // zero and two seconds and count towards a heart rate; -1.0 and 2.6 do not.
             const std::vector<StripBeat> beats{{1.5, 0.8}, {2.3, -1.0}, {4.9, 2.6}, {6.0, 1.1}};
             // The list and its beats end with this lambda, before the view is drawn, so the view
             // must take what it needs from them during setSignal.
             StripBeatList list(beats, &sawSignal());
             view->setSignal(sawSignal(), &list, {1, 1, 0});
             return view;
         },
         true},
        {"ecg no channel",
         [] {
             auto view = std::make_unique<TfrxEcgView>("Ecg");
             view->setSignal(sawSignal(), nullptr, {0, 0, 0});
             return view;
         },
         false},
        {"ecg one channel in two columns",
         [] {
             auto view = std::make_unique<TfrxEcgView>("Ecg");
             // One channel shared between two columns gives neither of them a row, so nothing is
             // drawn.
             view->setSignal(sawSignal(), nullptr, {0, 1, 0});
             return view;
         },
         false},
        {"signal strip",
         [] {
             auto view = std::make_unique<TfrxSignalView>("Signal");
             view->setStartTime(3.0);
             const std::vector<StripBeat> beats{{3.5, 0.8}, {4.3, 0.0}, {6.9, 2.6}, {8.0, 1.1}};
             StripBeatList list(beats, &sawSignal());
             view->setSignal(sawSignal(), &list);
             return view;
         },
         true},
        {"full disclosure",
         [] {
             auto view = std::make_unique<TfrxFullDisclosureView>("Page");
             // Line count and length fix how much setSignal copies, so they come first: 4 lines of
             // 10 s at 250 Hz are 10000 samples.
             view->setLineCount(4);
             view->setLineLength(10);
             view->setRecordingStart(45000.25);
             view->setSignal(sawSignal(), {1, 0, 1});
             return view;
         },
         true},
        {"full disclosure without channels",
         [] {
             auto view = std::make_unique<TfrxFullDisclosureView>("Page");
             // Unlike the ECG strip with no channel flagged, the page still has to draw something
             // here.
             view->setSignal(sawSignal(), {0, 0, 0});
             return view;
         },
         true},
        {"trend",
         [] {
             auto view = std::make_unique<TfrxTrendView>("Trend");
             view->setValues(45000.0, rrSeries());
             // Must follow setValues, since the view's end time comes from the series it was
             // given.
             view->chartState().setTimeLimits(view->startTime(), view->endTime());
             view->chartState().setValueLimits(0.0, 2.0);
             view->chartState().setNumberFormat("0.00");
             return view;
         },
         true},
        {"histogram",
         [] {
             auto view = std::make_unique<TfrxHistogramView>("Histogram");
             // Limit and bin size come before setValues, which sorts the series into bins laid out
             // from them.
             view->setMaxValue(2.0);
             view->setBinSize(0.01);
             view->setValues(rrSeries());
             return view;
         },
         true},
        {"plot",
         [] {
             auto view = std::make_unique<TfrxPlotView>("Plot");
             const std::vector<double> xs{0.5, 0.8, 1.2, 1.9, 2.0};
             const std::vector<double> ys{0.6, 0.8, 1.1, 1.7, 2.0};
             // The count must match both arrays, which are local: the view copies the values
             // before they go.
             view->setValues(5, xs.data(), ys.data());
             view->chartState().setXValueLimits(0.0, 2.0);
             view->chartState().setYValueLimits(0.0, 2.0);
             view->chartState().setScaleInterval(0.5, 0.5);
             return view;
         },
         true},
        {"plot 3d",
         [] {
             auto view = std::make_unique<TfrxPlot3DView>("Surface");
             const std::vector<double> xs{0.0, 0.25, 0.5};
             const std::vector<double> ys{0.0, 1.0};
             // One height for each pair of x and y, so 3 times 2 makes six; changing either count
             // means changing this list too.
             const std::vector<double> zs{0.1, 0.5, 0.2, 0.3, 0.9, 0.4};
             view->setValues(3, 2, xs.data(), ys.data(), zs.data());
             view->chartState().setXValueLimits(0.0, 0.5);
             view->chartState().setYValueLimits(0.0, 1.0);
             view->chartState().setZValueLimits(0.0, 1.0);
             view->chartState().setScaleInterval(0.1, 1.0, 0.2);
             return view;
         },
         true},
    };
}

struct Result {
    int changedOutside = 0;
    int changedInside = 0;
};

// Draws the view over a marker-coloured image at a painter scale, target given in the painter's
// coordinates, and counts the pixels it changed outside and inside its device rectangle.
Result drawOverMarker(const TfrxCustomGraphicView& view, double scale, bool printing) {
    QImage image(700, 500, QImage::Format_RGB32);
    image.fill(kMarker);
    const QRect device(60, 40, 560, 380);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        painter.scale(scale, scale);
        // Pen and font are unlike a painter's defaults, so a view that resets them instead of
        // restoring them fails the checks below.
        const QPen pen(Qt::green, 3);
        const QFont font(QStringLiteral("Liberation Serif"), 17);
        painter.setPen(pen);
        painter.setFont(font);
        const QTransform before = painter.transform();
        // Dividing by the scale cancels the painter's own: at 1.5 the left edge is 60 / 1.5 = 40,
        // which lands on pixel 60 again. The device rectangle, and with it the pixel count, is
        // thus the same at each scale.
        const QRectF target(device.left() / scale, device.top() / scale, device.width() / scale, device.height() / scale);
        view.draw(painter, engine::DrawContext{target, scale, scale, printing, printing ? 300.0 : 0.0});
        EXPECT_EQ(painter.transform(), before);
        // No clip was set beforehand, so one that a view adds for its own drawing has to be gone
        // again.
        EXPECT_FALSE(painter.hasClipping());
        EXPECT_EQ(painter.pen(), pen);
        EXPECT_EQ(painter.font(), font);
    }
    Result result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel that is only partly blended, such as a smoothed line's edge, counts as
            // changed too.
            const bool changed = image.pixelColor(x, y) != kMarker;
            (device.contains(x, y) ? result.changedInside : result.changedOutside) += changed ? 1 : 0;
        }
    }
    return result;
}

TEST(GraphicViews, DrawOnlyInsideTheirRectangleAndRestoreThePainter) {
    for (const Kind& kind : kinds()) {
        for (const double scale : {1.0, 1.5}) {
            for (const bool printing : {false, true}) {
                // Made anew for each draw, so nothing one pass leaves in a view can affect the
                // next.
                const std::unique_ptr<TfrxCustomGraphicView> view = kind.make();
                const Result result = drawOverMarker(*view, scale, printing);
                EXPECT_EQ(result.changedOutside, 0) << kind.name << " at " << scale << (printing ? " printing" : "");
                if (kind.drawsInside) {
                    EXPECT_GT(result.changedInside, 0) << kind.name;
                } else {
                    EXPECT_EQ(result.changedInside, 0) << kind.name;
                }
            }
        }
    }
}

// The preparation hands a clone to the filling and moves it into the sheet: a clone draws what
// its original held.
TEST(GraphicViews, AFilledCloneDrawsWhatWasFilled) {
    for (const Kind& kind : kinds()) {
        const std::unique_ptr<TfrxCustomGraphicView> view = kind.make();
        const std::unique_ptr<engine::ReportObject> copy = view->clone();
        const auto* graphic = dynamic_cast<const TfrxCustomGraphicView*>(copy.get());
        // Stops the test, because the pointer is dereferenced below.
        ASSERT_NE(graphic, nullptr) << kind.name;
        QImage a(300, 200, QImage::Format_RGB32);
        QImage b(300, 200, QImage::Format_RGB32);
        a.fill(kMarker);
        b.fill(kMarker);
        // Original and clone go through the same steps, and each painter ends with its turn of the
        // loop, before the images are compared.
        for (auto [image, object] : {std::pair<QImage*, const TfrxCustomGraphicView*>{&a, view.get()}, std::pair<QImage*, const TfrxCustomGraphicView*>{&b, graphic}}) {
            QPainter painter(image);
            object->draw(painter, engine::DrawContext{QRectF(0, 0, 300, 200)});
        }
        EXPECT_EQ(a, b) << kind.name;
    }
}

TEST(GraphicViews, FontIsEightPointsWhenPrintingElseTenPixelsAScale) {
    struct Case {
        bool printing;
        double scaleY;
        // QFont reports -1 for the unit its size was not set in, so one of the two sizes is -1 in
        // every case.
        int pointSize;
        int pixelSize;
    };
    // In print the scale has no effect: 13.1 and 1.0 both give 8 points. On screen the size is ten
    // times the scale with the fraction dropped, so 1.05 gives 10.5 and then 10, but it does not
    // fall below 1: 0.05 gives 0.5 and ends at 1.
    for (const Case& c : {Case{true, 13.1, 8, -1}, Case{true, 1.0, 8, -1}, Case{false, 1.0, -1, 10},
                          Case{false, 2.0, -1, 20}, Case{false, 1.05, -1, 10}, Case{false, 0.05, -1, 1}}) {
        const QFont font = TfrxCustomGraphicView::viewFont(engine::DrawContext{QRectF(), 1.0, c.scaleY, c.printing});
        EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(font.pointSize(), c.pointSize) << c.scaleY;
        EXPECT_EQ(font.pixelSize(), c.pixelSize) << c.scaleY;
    }
}

} // namespace
} // namespace zazudi::report::graphics
