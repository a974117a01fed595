#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <map>

#include "report/PreviewLayout.h"
#include "report/engine/PreparedReport.h"

namespace zazudi::report {

// The preview of a prepared report: its sheets one below the other (two side by side in the
// two-page mode) on a dark background. A sheet is drawn into an image the first time it shows at
// the current zoom and kept while it stays near the sheet in view; a change of zoom or report
// forgets the images.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Sheets kept drawn: the one in view, its neighbours and the two-page row around them.
    static constexpr std::size_t kCachedSheets = 6;

    explicit ReportPageView(QWidget* parent = nullptr);

    // The report shown, not owned: it must stay alive until another one (or null) is set. The view
    // goes back to the first sheet.
    void setReport(const engine::PreparedReport* report);
    const engine::PreparedReport* report() const noexcept { return report_; }
    int pageCount() const noexcept;

    double zoom() const noexcept { return zoom_; }
    // Sets the factor and leaves any fitting mode (ZoomMode::Default).
    void setZoom(double factor);
    ZoomMode zoomMode() const noexcept { return mode_; }
    // A fitting mode computes the factor now and again whenever the view changes size.
    void setZoomMode(ZoomMode mode);

    // The sheet at the top of the view, from 0; -1 without report.
    int currentPage() const noexcept;
    void showPage(int page);
    void first() { showPage(0); }
    void prior() { showPage(currentPage() - 1); }
    void next() { showPage(currentPage() + PreviewLayout::columnsOf(mode_)); }
    void last() { showPage(pageCount() - 1); }

    // Scrolls vertically by a mouse-wheel delta (eighths of a degree; positive: up), for the study
    // window, which hands on the wheel turned over any of its parts.
    void scrollByWheel(int wheelDelta);

    // The sheets drawn since the report was set or the zoom changed, and those kept now.
    int sheetsDrawn() const noexcept { return drawn_; }
    std::size_t sheetsCached() const noexcept { return cache_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    const QImage& sheetImage(int page);
    void forgetFarSheets(int page);

    const engine::PreparedReport* report_ = nullptr;
    double zoom_ = 1.0;
    ZoomMode mode_ = ZoomMode::Default;
    PreviewLayout layout_;
    std::map<int, QImage> cache_;
    // The sheet paging last went to and where that left the scroll bar: near the end the bar stops
    // before the sheet reaches the top, and the sheet counts as the current one while it stays.
    int pagedTo_ = -1;
    int pagedScroll_ = -1;
    std::size_t keep_ = kCachedSheets;  // more while more sheets show at once
    int drawn_ = 0;
};

} // namespace zazudi::report
