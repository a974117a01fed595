#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdlib>
#include <string>
#include <vector>

#include "views/AverageBeatRenderer.h"
#include "views/AverageCursors.h"

namespace zazudi::views {
namespace {

using components::LabelBox;

constexpr int kLeft = 0;
constexpr int kRight = 499;  // the view's 500-column drawing area for its 0.8 s window
constexpr int kTop = 0;
constexpr int kRowHeight = 15;

// The default cursors' columns in that area, each label 7 pixels a character.
std::vector<AverageLabelSpan> defaultCursorSpans() {
    AverageCursors cursors;
    cursors.refreshStLabel();
    std::vector<AverageLabelSpan> spans;
    for (int i = 0; i < AverageCursors::count; ++i)
        spans.push_back({AverageCursors::columnOf(cursors[i].positionS, 500, 0.8),
                         7 * static_cast<int>(cursors[i].label.size())});
    return spans;
}

struct LabelLayoutCase {
    const char* name;
    std::vector<AverageLabelSpan> spans;
    int footTop;
    int placed;  // labels given a box
};

class AverageLabelLayoutTest : public testing::TestWithParam<LabelLayoutCase> {};

// The twelve cursors on one foot row wrote "ST = J + 80" over "Tf" and "T", and "J" over "QRSf".
// Every label placed keeps two pixels from every other, stands beside its own line inside the area
// and never above its top; one with no room left is left out, never drawn over another.
TEST_P(AverageLabelLayoutTest, LabelsNeverMeet) {
    const LabelLayoutCase& c = GetParam();
    const std::vector<LabelBox> boxes =
        AverageBeatRenderer::labelBoxes(c.spans, kLeft, kRight, kTop, c.footTop, kRowHeight);
    ASSERT_EQ(boxes.size(), c.spans.size());
    int placed = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const LabelBox& box = boxes[i];
        if (box.width == 0) continue;
        ++placed;
        EXPECT_EQ(box.width, c.spans[i].width) << i;
        EXPECT_EQ(box.height, kRowHeight) << i;
        EXPECT_GE(box.left, kLeft) << i;
        EXPECT_LE(box.left + box.width - 1, kRight) << i;
        EXPECT_GE(box.top, kTop) << i;
        EXPECT_LE(box.top, c.footTop) << i;
        const int column = c.spans[i].column;
        EXPECT_TRUE(box.left == column + AverageBeatRenderer::kLabelGapPx ||
                    box.left + box.width == column - AverageBeatRenderer::kLabelGapPx)
            << "label " << i << " at " << box.left << " for its line at " << column;
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[j].width == 0) continue;
            EXPECT_FALSE(box.meets(boxes[j], AverageBeatRenderer::kLabelGapPx)) << "labels " << i << " and " << j;
        }
    }
    EXPECT_EQ(placed, c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AverageLabelLayoutTest,
    testing::Values(LabelLayoutCase{"DefaultCursors", defaultCursorSpans(), 320, 12},
                    LabelLayoutCase{"StBesideTf", {{275, 77}, {312, 14}}, 320, 2},
                    LabelLayoutCase{"AllOnOneColumn", std::vector<AverageLabelSpan>(12, {200, 30}), 320, 12},
                    LabelLayoutCase{"AtTheRightEdgeToTheLeft", {{499, 30}, {480, 30}}, 320, 2},
                    LabelLayoutCase{"NoRoomLeftOut", std::vector<AverageLabelSpan>(5, {200, 30}), 20, 2},
                    LabelLayoutCase{"WiderThanTheArea", {{250, 600}, {10, 20}}, 320, 1},
                    LabelLayoutCase{"NoLabel", {{250, 0}}, 320, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The bounding box of the pixels of one colour, less the columns of that colour's line.
QRect inkOf(const QImage& image, const QColor& colour, int lineColumn) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (std::abs(x - lineColumn) <= 1) continue;
            if (image.pixelColor(x, y) == colour) ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// Drawn as the view draws them, the ST cursor's label and Tf's, 37 columns apart, stand apart:
// their texts' pixels share no row or no column (they shared both, "ST = J + 80" running into "Tf").
TEST(AverageBeatRendererTest, DrawnLabelsStandApart) {
    AverageBeatPicture picture;
    picture.windowS = 0.8;
    const QColor stColour(0, 0, 255);
    const QColor tfColour(255, 0, 0);
    picture.marks.push_back({0.44, stColour, QStringLiteral("ST = J + 80"), false});
    picture.marks.push_back({0.50, tfColour, QStringLiteral("Tf"), false});
    QImage image(500, 360, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        QFont font = painter.font();
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        AverageBeatRenderer().draw(painter, QRectF(0, 0, 500, 360), picture);
    }
    const QRect st = inkOf(image, stColour, 275);
    const QRect tf = inkOf(image, tfColour, 312);
    ASSERT_FALSE(st.isEmpty());
    ASSERT_FALSE(tf.isEmpty());
    EXPECT_FALSE(st.adjusted(-1, -1, 1, 1).intersects(tf)) << "ST label " << st.left() << "," << st.top() << " "
                                                            << st.width() << "x" << st.height() << ", Tf label "
                                                            << tf.left() << "," << tf.top();
}

} // namespace
} // namespace zazudi::views
