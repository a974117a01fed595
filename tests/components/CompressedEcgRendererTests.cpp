// Where the compressed-ECG renderer puts its pixels: each column's trace between the column's
// extremes, nothing past the recording's end, and labels on plates readable over the traces.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "MemorySignal.h"
#include "TracePixels.h"
#include "components/CompressedEcgRenderer.h"
#include "signal/TChannel.h"

namespace zazudi::components {
namespace {

using test::MemorySignal;

constexpr int kRate = 250;
const QColor kTrace(Qt::black);  // the state's default "Signal"; labels and plates are never black

// One channel of samples, in blocks of a second.
std::unique_ptr<MemorySignal> oneChannel(std::vector<signed char> samples) {
    auto signal = std::make_unique<MemorySignal>(std::vector<std::vector<signed char>>{std::move(samples)}, kRate, kRate);
    signal->getChannel(0)->setRange(-2.5, 2.5);
    return signal;
}

// A page of lineCount lines of 10 s, the first channel only, width x height pixels, at amplitude
// factor 2.0.
QImage drawPage(signal::TSignal& signal, int lineCount, int width, int height, bool plates) {
    CompressedEcgState state;
    state.signal = &signal;
    state.channelHeights.fill(2.0);
    state.lineCount = lineCount;
    state.lineLength = 10.0;
    state.visibleChannels = {true, false, false, false};
    state.timeLabelPlates = plates;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    CompressedEcgRenderer().draw(painter, QRectF(0, 0, width, height), state);
    return image;
}

std::vector<int> traceRows(const QImage& image, int x, int top, int bottom) {
    return test::rowsOfColour(image, kTrace, x, top, bottom);
}

bool anyTrace(const QImage& image, const QRect& box) {
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.pixelColor(x, y) == kTrace) return true;
        }
    }
    return false;
}

// A line whose first half holds one level and its second half another: ten samples a column, so
// columns left of the step lie on the first level's side of the line's middle, those right of it on
// the other's, and the column of the step joins them.
TEST(CompressedEcgRenderer, EachColumnIsOneSegmentOnTheSideOfItsSamples) {
    struct Case {
        int first;
        int second;
    };
    for (const Case& c : {Case{40, -40}, Case{-40, 40}, Case{100, 0}, Case{-90, -10}}) {
        std::vector<signed char> samples(2500, static_cast<signed char>(c.second));
        std::fill(samples.begin(), samples.begin() + 1250, static_cast<signed char>(c.first));
        const std::unique_ptr<MemorySignal> signal = oneChannel(samples);
        const QImage page = drawPage(*signal, 1, 250, 120, false);
        const int middle = 60;
        const bool firstHigher = c.first > c.second;
        for (int x = 0; x < 250; ++x) {
            const std::vector<int> rows = traceRows(page, x, 0, 120);
            ASSERT_FALSE(rows.empty()) << c.first << " column " << x;
            // One unbroken segment per column.
            EXPECT_EQ(rows.back() - rows.front() + 1, static_cast<int>(rows.size())) << c.first << " column " << x;
            if (x < 120 || x > 130) {
                const bool above = rows.back() < middle;
                const bool below = rows.front() > middle;
                EXPECT_TRUE(x < 125 ? (firstHigher ? above : below) : (firstHigher ? below : above))
                    << c.first << " column " << x << " rows " << rows.front() << ".." << rows.back();
            }
        }
        // The step column reaches from one level to the other.
        const std::vector<int> step = traceRows(page, 125, 0, 120);
        EXPECT_LT(step.front(), middle - 20) << c.first;
        EXPECT_GT(step.back(), middle + 20) << c.first;
    }
}

// A recording of a line and a half on a page of three lines: the half line stops where the
// recording does, and the third line shows neither a trace nor a clock time.
TEST(CompressedEcgRenderer, NothingIsDrawnPastTheRecordingsEnd) {
    struct Case {
        const char* name;
        int width;  // 250: ten samples a column; 2600: fewer samples than columns
    };
    for (const Case& c : {Case{"envelopes", 250}, Case{"sample lines", 2600}}) {
        std::vector<signed char> samples(3750);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<signed char>(i % 7 == 0 ? 30 : -5);
        const std::unique_ptr<MemorySignal> signal = oneChannel(samples);
        const QImage page = drawPage(*signal, 3, c.width, 180, false);
        const int half = c.width / 2;
        EXPECT_TRUE(anyTrace(page, QRect(0, 0, c.width, 60))) << c.name;
        EXPECT_TRUE(anyTrace(page, QRect(0, 60, half - 2, 60))) << c.name;
        EXPECT_FALSE(anyTrace(page, QRect(half + 2, 60, c.width - half - 2, 60))) << c.name;
        for (int y = 120; y < 180; ++y) {
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(page.pixelColor(x, y), QColor(Qt::white)) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

// The default page of ten lines and three channels: the middle channel swings over the whole sample
// range, with a baseline far off its middle, and its trace stays in its own third of each line, at
// the default factor and at the largest one offered; the flat channels above and below keep their
// bands to their own line.
TEST(CompressedEcgRenderer, ChannelsKeepToTheirOwnBands) {
    constexpr int kSamples = 100 * kRate;
    std::vector<signed char> swing(kSamples);
    for (int i = 0; i < kSamples; ++i) swing[static_cast<std::size_t>(i)] = static_cast<signed char>(i % 50 < 5 ? 127 : i % 50 < 10 ? -128 : 100);
    const std::vector<signed char> flat(kSamples, 0);
    MemorySignal signal({flat, swing, flat}, kRate, kRate);
    for (const double factor : {CompressedEcgState().channelHeights[1], 2.5}) {
        CompressedEcgState state;
        state.signal = &signal;
        state.channelHeights.fill(factor);
        constexpr int kWidth = 500;
        constexpr int kHeight = 600;  // rows of 60 pixels, bands of 20
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            CompressedEcgRenderer().draw(painter, QRectF(0, 0, kWidth, kHeight), state);
        }
        for (int line = 0; line < state.lineCount; ++line) {
            const int top = line * 60;
            // Clear of the clock labels at the lines' left end.
            for (int x = 100; x < kWidth; x += 7) {
                const std::vector<int> rows = traceRows(image, x, top, top + 60);
                ASSERT_FALSE(rows.empty()) << factor << " line " << line << " column " << x;
                for (const int y : rows) {
                    const bool ownBand = y >= top + 20 && y < top + 40;
                    const bool flatCentre = y == top + 10 || y == top + 50;
                    EXPECT_TRUE(ownBand || flatCentre) << factor << " line " << line << " column " << x << " row " << y;
                }
            }
        }
    }
}

// Every column spans the whole strip, so the first line's clock label at its start lies over the
// trace: on a plate, no trace pixel shows through the label's box; without, the trace crosses it.
TEST(CompressedEcgRenderer, LabelPlatesKeepTheTracesOutOfTheLabel) {
    std::vector<signed char> samples(2500);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<signed char>(i % 2 == 0 ? 100 : -100);
    const std::unique_ptr<MemorySignal> signal = oneChannel(samples);
    const QRect label(2, 1, 30, 6);
    EXPECT_TRUE(anyTrace(drawPage(*signal, 1, 250, 120, false), label));
    EXPECT_FALSE(anyTrace(drawPage(*signal, 1, 250, 120, true), label));
}

} // namespace
} // namespace zazudi::components
