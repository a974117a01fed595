/*
 * Turns page sizes in report units into pixel rectangles, and answers scrolling questions from
 * them. A caller takes a factor from the zoom ladder or from fittedZoom and gives it to layOut;
 * pageAt and scrollTopOf then read the rectangles of the latest layOut, so a new factor or
 * viewport needs a new layOut first.
 */
#include "report/PreviewLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zazudi::report {
namespace {

constexpr std::array kSteps = {0.1, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0};
constexpr double kSmallestFit = 0.05;

} // namespace

double zoomInStep(double factor) noexcept {
    for (const double step : kSteps)
        if (step > factor) return step;
    return factor;
}

double zoomOutStep(double factor) noexcept {
    for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step)
        if (*step < factor) return *step;
    return factor;
}

double PreviewLayout::fittedZoom(ZoomMode mode, QSizeF pageSize, QSize viewport, double current) noexcept {
    if (mode == ZoomMode::Default || pageSize.width() <= 0 || pageSize.height() <= 0) return current;
    const int columns = columnsOf(mode);
    // The gaps are taken off before dividing, since they do not scale: one page 800 units wide in
    // 820 pixels gives (820 - 20) / 800 = 1.0.
    const double width = (viewport.width() - (columns + 1) * kGap) / (columns * pageSize.width());
    const double height = (viewport.height() - 2 * kGap) / pageSize.height();
    const double fitted = mode == ZoomMode::PageWidth ? width : std::min(width, height);
    // A viewport narrower than its gaps gives a negative factor, which this lifts to 0.05.
    return std::max(kSmallestFit, fitted);
}

void PreviewLayout::layOut(const std::vector<QSizeF>& pages, double zoom, int columns, int viewportWidth) {
    rects_.clear();
    columns = std::max(1, columns);
    int widest = 0;
    for (const QSizeF& page : pages) widest = std::max(widest, static_cast<int>(std::lround(page.width() * zoom)));
    const int rowWidth = columns * widest + (columns - 1) * kGap;
    const int contentWidth = std::max(viewportWidth, rowWidth + 2 * kGap);
    // Two columns of 400 in a viewport of 1000: the row is 810 wide, so left is 95.
    const int left = (contentWidth - rowWidth) / 2;
    int top = kGap;
    for (std::size_t first = 0; first < pages.size(); first += static_cast<std::size_t>(columns)) {
        int rowHeight = 0;
        for (int column = 0; column < columns && first + static_cast<std::size_t>(column) < pages.size(); ++column) {
            const QSizeF& page = pages[first + static_cast<std::size_t>(column)];
            const QSize size(std::max(1, static_cast<int>(std::lround(page.width() * zoom))),
                             std::max(1, static_cast<int>(std::lround(page.height() * zoom))));
            rects_.emplace_back(QPoint(left + column * (widest + kGap), top), size);
            rowHeight = std::max(rowHeight, size.height());
        }
        top += rowHeight + kGap;
    }
    // top already includes the gap below the last row.
    content_ = QSize(contentWidth, pages.empty() ? 0 : top);
}

int PreviewLayout::pageAt(int y) const noexcept {
    if (rects_.empty()) return -1;
    // bottom() is top + height - 1: a page at 10 with height 100 answers up to y 109, and 110
    // moves on to the next.
    for (std::size_t i = 0; i < rects_.size(); ++i)
        if (y <= rects_[i].bottom()) return static_cast<int>(i);
    return static_cast<int>(rects_.size()) - 1;
}

int PreviewLayout::scrollTopOf(int page) const noexcept {
    if (page < 0 || static_cast<std::size_t>(page) >= rects_.size()) return 0;
    return std::max(0, rects_[static_cast<std::size_t>(page)].top() - kGap);
}

} // namespace zazudi::report
