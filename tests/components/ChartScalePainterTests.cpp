#include <gtest/gtest.h>

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <utility>
#include <vector>

#include "components/ChartPanelLayout.h"
#include "components/ChartScalePainter.h"

namespace zazudi::components {
namespace {

// The heights of the runs of rows of the left strip that hold text, split by two blank rows or more.
std::vector<int> textRunHeights(const QImage& image, int stripWidth) {
    std::vector<int> heights;
    int start = -1;
    int lastInk = -10;
    for (int y = 0; y < image.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < stripWidth - ChartScalePainter::kTickLength && !inked; ++x)
            inked = qGray(image.pixel(x, y)) < 128;
        if (!inked) continue;
        if (y - lastInk > 2) {
            if (start >= 0) heights.push_back(lastInk - start + 1);
            start = y;
        }
        lastInk = y;
    }
    if (start >= 0) heights.push_back(lastInk - start + 1);
    return heights;
}

// The marks of a small spectrum plot from the bottom up: the top one stands two pixels under the
// picture's edge, so its label is pushed down onto the label below it ("0.5" on "0.4") and is left
// out; its line stays.
TEST(ChartScalePainter, AValueLabelPushedOntoAnotherIsLeftOut) {
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    const ChartPanelLayout layout(200, 120);
    {
        QPainter painter(&image);
        ChartScalePainter scale(painter, layout);
        scale.valueMark(60, QStringLiteral("0.2"));
        scale.valueMark(38, QStringLiteral("0.3"));
        scale.valueMark(17, QStringLiteral("0.4"));
        scale.valueMark(2, QStringLiteral("0.5"));
    }
    const int textHeight = QFontMetrics(ChartScalePainter::scaleFont()).height();
    const std::vector<int> runs = textRunHeights(image, layout.leftStrip().right);
    EXPECT_EQ(runs.size(), 3u);
    for (const int height : runs) EXPECT_LE(height, textHeight);

    QImage crowded(200, 120, QImage::Format_RGB32);
    crowded.fill(Qt::white);
    {
        QPainter painter(&crowded);
        ChartScalePainter scale(painter, layout);
        scale.valueMark(40, QStringLiteral("0.4"));
        scale.valueMark(30, QStringLiteral("0.5"));
    }
    const std::vector<int> kept = textRunHeights(crowded, layout.leftStrip().right);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_LE(kept.front(), textHeight);
}

} // namespace
} // namespace zazudi::components

namespace zazudi::components {
namespace {

// The band-power trend of the HRV view, 0 to 2000 by 500 over 105 pixels (marks 26 or 27 pixels
// apart): the top mark's label, pushed down inside the picture, stood a few pixels above "1500"
// and named a value above the one it stood at; it is left out and the four below it stay.
TEST(ChartScalePainter, ALabelTheTopEdgeWouldCutIsLeftOut) {
    QImage image(300, 135, QImage::Format_RGB32);
    image.fill(Qt::white);
    const ChartPanelLayout layout(300, 135);
    {
        QPainter painter(&image);
        ChartScalePainter scale(painter, layout);
        const std::pair<int, const char*> marks[] = {{105, "0"}, {79, "500"}, {53, "1000"}, {26, "1500"}, {0, "2000"}};
        for (const auto& [y, text] : marks) scale.valueMark(y, QString::fromLatin1(text));
    }
    EXPECT_EQ(textRunHeights(image, layout.leftStrip().right).size(), 4u);
}

} // namespace
} // namespace zazudi::components
