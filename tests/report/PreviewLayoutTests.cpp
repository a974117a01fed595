/*
 * Checks the print preview's arithmetic without opening a window: the zoom ladder, the factor that
 * fits pages to a viewport, and the placing of pages in rows. The layout tests call layOut first
 * and then ask for rectangles, content size and the page at a scroll position, all of which come
 * from that last call.
 */
#include <gtest/gtest.h>

#include "report/PreviewLayout.h"

namespace zazudi::report {
namespace {

struct ZoomCase {
    const char* name;
    double from;
    double in;
    double out;
};

class ZoomLadder : public testing::TestWithParam<ZoomCase> {};

// The next step must lie strictly beyond the current factor: 1.2 goes in to 1.5 and out to 1.0,
// while 1.0 goes out to 0.75. Past either end the factor stays as it is, so 3.0 is not pulled down
// to 2.0 by zooming in.
TEST_P(ZoomLadder, MovesToTheNextStepOrStays) {
    EXPECT_DOUBLE_EQ(zoomInStep(GetParam().from), GetParam().in);
    EXPECT_DOUBLE_EQ(zoomOutStep(GetParam().from), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomLadder,
                         testing::Values(ZoomCase{"BelowTheLadder", 0.05, 0.1, 0.05}, ZoomCase{"FirstStep", 0.1, 0.25, 0.1},
                                         ZoomCase{"BetweenSteps", 1.2, 1.5, 1.0}, ZoomCase{"OnAStep", 1.0, 1.5, 0.75},
                                         ZoomCase{"TopStep", 2.0, 2.0, 1.5}, ZoomCase{"AboveTheLadder", 3.0, 3.0, 2.0},
                                         ZoomCase{"FittedSmall", 0.33, 0.5, 0.25}),
                         [](const testing::TestParamInfo<ZoomCase>& info) { return info.param.name; });

// An A4 sheet in report units.
const QSizeF a4(793.7, 1122.5);

TEST(PreviewLayout, FittingModesFitTheViewportAndDefaultKeepsTheFactor) {
    const QSize viewport(820, 600);
    const double whole = PreviewLayout::fittedZoom(ZoomMode::WholePage, a4, viewport, 1.0);
    EXPECT_NEAR(whole, (600 - 20) / 1122.5, 1e-9);
    const double width = PreviewLayout::fittedZoom(ZoomMode::PageWidth, a4, viewport, 1.0);
    EXPECT_NEAR(width, (820 - 20) / 793.7, 1e-9);
    const double two = PreviewLayout::fittedZoom(ZoomMode::ManyPages, a4, viewport, 1.0);
    // The smaller quotient wins so that both directions fit: 790 / 1587.4 is about 0.498 and 580 /
    // 1122.5 about 0.517, so here the width decides.
    EXPECT_NEAR(two, std::min((820 - 30) / (2 * 793.7), (600 - 20) / 1122.5), 1e-9);
    EXPECT_DOUBLE_EQ(PreviewLayout::fittedZoom(ZoomMode::Default, a4, viewport, 1.7), 1.7);
    // A viewport smaller than the gaps still gives a positive factor.
    EXPECT_GT(PreviewLayout::fittedZoom(ZoomMode::WholePage, a4, QSize(5, 5), 1.0), 0.0);
}

TEST(PreviewLayout, PagesStackCentredAndPagingFindsTheirRows) {
    PreviewLayout layout;
    layout.layOut({a4, a4, a4}, 0.5, 1, 1000);
    const std::vector<QRect>& rects = layout.pageRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].top(), PreviewLayout::kGap);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1.
    EXPECT_EQ(rects[1].top(), rects[0].bottom() + 1 + PreviewLayout::kGap);
    EXPECT_NEAR(rects[0].left() + rects[0].width() / 2.0, 500, 1);
    EXPECT_EQ(layout.contentSize().width(), 1000);
    EXPECT_EQ(layout.contentSize().height(), rects[2].bottom() + 1 + PreviewLayout::kGap);
    // Position 0 lies in the gap above the first page and still counts as that page; a position
    // far past the end counts as the last.
    EXPECT_EQ(layout.pageAt(0), 0);
    EXPECT_EQ(layout.pageAt(rects[1].top()), 1);
    EXPECT_EQ(layout.pageAt(layout.scrollTopOf(2)), 2);
    EXPECT_EQ(layout.pageAt(1000000), 2);
}

TEST(PreviewLayout, TwoPagesShareARowAndAWideRowWidensTheContent) {
    PreviewLayout layout;
    // Two pages at full size need about 1587 units plus gaps against a viewport of 300, so the
    // content must grow beyond the viewport.
    layout.layOut({a4, a4, a4}, 1.0, 2, 300);
    const std::vector<QRect>& rects = layout.pageRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].top(), rects[1].top());
    EXPECT_LT(rects[0].right(), rects[1].left());
    EXPECT_GT(rects[2].top(), rects[0].bottom());
    EXPECT_GE(layout.contentSize().width(), rects[1].right() + PreviewLayout::kGap);
    EXPECT_EQ(layout.pageAt(rects[0].top()), 0);
}

TEST(PreviewLayout, NoPagesNoContent) {
    PreviewLayout layout;
    layout.layOut({}, 1.0, 1, 400);
    // With no pages there is no valid index, so callers have to expect -1.
    EXPECT_EQ(layout.pageAt(0), -1);
    EXPECT_EQ(layout.contentSize().height(), 0);
}

} // namespace
} // namespace zazudi::report
