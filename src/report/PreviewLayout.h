#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>
#include <vector>

// Where the report preview puts its pages and how far it zooms: no widget, so that tests drive it.
// A zoom factor is screen pixels per report unit (1.0: the report's natural size at 96 dpi).
namespace zazudi::report {

// zmDefault keeps the factor the user chose; the other three fit the viewport and follow its size.
enum class ZoomMode { Default, WholePage, PageWidth, ManyPages };

// The ladder of the zoom buttons: 0.1, 0.25, 0.5, 0.75, 1.0, 1.5 and 2.0. In: the smallest step
// above the factor (2.0 or more stays); out: the largest step below it (0.1 or less stays). A factor
// between steps, as a fitting mode leaves, moves to the next step in that direction.
double zoomInStep(double factor) noexcept;
double zoomOutStep(double factor) noexcept;

class PreviewLayout {
public:
    // Pixels between pages and around them.
    static constexpr int kGap = 10;

    // The factor the mode gives for pages of that size (report units) in a viewport (pixels);
    // Default gives `current`. Never below the ladder's first step's half, so that a tiny
    // viewport still draws a page.
    static double fittedZoom(ZoomMode mode, QSizeF pageSize, QSize viewport, double current) noexcept;
    // Pages side by side: two in ManyPages, else one.
    static int columnsOf(ZoomMode mode) noexcept { return mode == ZoomMode::ManyPages ? 2 : 1; }

    // Lays the pages out at the factor, rows top to bottom, each row centred in a content area at
    // least as wide as the viewport.
    void layOut(const std::vector<QSizeF>& pages, double zoom, int columns, int viewportWidth);

    const std::vector<QRect>& pageRects() const noexcept { return rects_; }
    QSize contentSize() const noexcept { return content_; }
    // The first page whose row has not ended above the content's vertical position y, the one a
    // view scrolled to y shows at its top (the last one past the end); -1 without pages.
    int pageAt(int y) const noexcept;
    // The top of the row of the page, less the gap, where paging scrolls to.
    int scrollTopOf(int page) const noexcept;

private:
    std::vector<QRect> rects_;
    QSize content_;
};

} // namespace zazudi::report
