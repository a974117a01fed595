/*
 * Shows the sheets of a prepared report in a scroll area and paints just those that meet the
 * exposed rectangle. Changes of report, zoom, mode or size go through relayout, which settles the
 * zoom, places the page rectangles and sets the scroll ranges; painting then shifts those
 * rectangles by the scroll offsets and takes the images from a cache keyed by sheet index. An
 * image fits one report at one zoom, so code that changes either must also clear the cache.
 */
#include "report/ReportPageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

#include "report/engine/SheetRenderer.h"

namespace zazudi::report {

ReportPageView::ReportPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    relayout();
}

void ReportPageView::setReport(const engine::PreparedReport* report) {
    report_ = report;
    pagedTo_ = -1;
    cache_.clear();
    drawn_ = 0;
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

int ReportPageView::pageCount() const noexcept {
    return report_ ? static_cast<int>(report_->sheets().size()) : 0;
}

void ReportPageView::setZoom(double factor) {
    const bool wasFitting = mode_ != ZoomMode::Default;
    mode_ = ZoomMode::Default;
    // The mode is already Default here, so a factor of zero or less still leaves the fitting mode.
    // The present factor needs a new layout only when coming from a fitting mode, whose column
    // count may differ.
    if (factor <= 0 || (factor == zoom_ && !wasFitting)) return;
    const int page = currentPage();
    if (factor != zoom_) {
        zoom_ = factor;
        cache_.clear();
        drawn_ = 0;
    }
    relayout();
    if (page >= 0) showPage(page);
    viewport()->update();
}

void ReportPageView::setZoomMode(ZoomMode mode) {
    // Read before relayout, because afterwards the same scroll value can mean another sheet.
    const int page = currentPage();
    mode_ = mode;
    relayout();
    if (page >= 0) showPage(page);
    viewport()->update();
}

int ReportPageView::currentPage() const noexcept {
    const int scroll = verticalScrollBar()->value();
    if (pagedTo_ >= 0 && pagedTo_ < pageCount() && scroll == pagedScroll_) return pagedTo_;
    return layout_.pageAt(scroll);
}

void ReportPageView::showPage(int page) {
    if (pageCount() == 0) return;
    page = std::clamp(page, 0, pageCount() - 1);
    verticalScrollBar()->setValue(layout_.scrollTopOf(page));
    pagedTo_ = page;
    // Read back rather than taken from the layout, since the bar clamps: with a range ending at
    // 2200, a sheet that starts at 2500 leaves it at 2200.
    pagedScroll_ = verticalScrollBar()->value();
    viewport()->update();
}

void ReportPageView::scrollByWheel(int wheelDelta) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() - wheelDelta);
}

void ReportPageView::relayout() {
    std::vector<QSizeF> sizes;
    if (report_)
        for (const engine::PreparedSheet& sheet : report_->sheets()) sizes.push_back(sheet.paperSize);
    if (mode_ != ZoomMode::Default && !sizes.empty()) {
        // The first sheet alone decides the fitted zoom, which then holds for sheets of other
        // sizes too.
        const double fitted = PreviewLayout::fittedZoom(mode_, sizes.front(), viewport()->size(), zoom_);
        if (fitted != zoom_) {
            zoom_ = fitted;
            cache_.clear();
            drawn_ = 0;
        }
    }
    layout_.layOut(sizes, zoom_, PreviewLayout::columnsOf(mode_), viewport()->width());
    const QSize content = layout_.contentSize();
    verticalScrollBar()->setRange(0, std::max(0, content.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

const QImage& ReportPageView::sheetImage(int page) {
    auto found = cache_.find(page);
    if (found == cache_.end()) {
        // Makes room before the new image goes in, so the image about to be returned cannot be the
        // one dropped.
        forgetFarSheets(page);
        found = cache_.emplace(page, engine::sheetImage(report_->sheets()[static_cast<std::size_t>(page)], zoom_)).first;
        ++drawn_;
    }
    return found->second;
}

// Keeps the cache at kCachedSheets by forgetting the sheets farthest from the one about to be drawn.
void ReportPageView::forgetFarSheets(int page) {
    // Stops one below keep_. With keep_ at 6, sheets 0 to 5 cached and sheet 6 wanted, sheet 0 is
    // farthest and goes.
    while (!cache_.empty() && cache_.size() >= keep_) {
        const auto farthest = std::max_element(cache_.begin(), cache_.end(), [page](const auto& a, const auto& b) {
            return std::abs(a.first - page) < std::abs(b.first - page);
        });
        cache_.erase(farthest);
    }
}

void ReportPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!report_) return;
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect visible = event->rect().translated(offset);
    const std::vector<QRect>& rects = layout_.pageRects();
    const auto showing = std::count_if(rects.begin(), rects.end(), [&](const QRect& rect) { return rect.intersects(visible); });
    // With fewer places than sheets showing, drawing one would drop another on view and each
    // repaint would render them again. Nine showing give 11 places, one showing gives 6.
    keep_ = std::max(kCachedSheets, static_cast<std::size_t>(showing) + 2);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (!rects[i].intersects(visible)) continue;
        const QRect target = rects[i].translated(-offset);
        painter.drawImage(target, sheetImage(static_cast<int>(i)));
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(target.adjusted(-1, -1, 0, 0));
    }
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage();
    relayout();
    // A set zoom keeps the scroll position; a fitted one may have changed, so the sheet is brought
    // back to the top.
    if (mode_ != ZoomMode::Default && page >= 0) showPage(page);
}

} // namespace zazudi::report
