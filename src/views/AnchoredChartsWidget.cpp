/*
 * Keeps the charts of a scrolled page at their designed places. Adding a chart recomputes the
 * minimum size over all charts, and both adding and resizing then place every chart from the
 * current width.
 */
#include "views/AnchoredChartsWidget.h"

#include <QResizeEvent>
#include <algorithm>

namespace zazudi::views {

void AnchoredChartsWidget::add(QWidget* chart, AnchoredPlace place) {
    chart->setParent(this);
    charts_.emplace_back(chart, place);
    // A stretching chart keeps at least the width of the widest fixed one beside it.
    int minimumWidth = 0;
    int bottom = 0;
    for (const auto& [widget, at] : charts_) {
        // At this width a stretching chart is exactly as wide as its left offset: with left 300 it
        // gets 300 pixels.
        minimumWidth = std::max(minimumWidth, at.stretch ? 2 * at.left + AnchoredPlace::kRightGap
                                                         : at.left + at.width + AnchoredPlace::kRightGap);
        bottom = std::max(bottom, at.top + at.height);
    }
    setMinimumSize(minimumWidth, bottom);
    placeCharts();
    // Qt leaves a child hidden when it joins a parent that is already visible.
    chart->show();
}

void AnchoredChartsWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCharts();
}

void AnchoredChartsWidget::placeCharts() {
    for (const auto& [chart, place] : charts_) {
        const ChartPlace at = place.in(width());
        chart->setGeometry(at.left, at.top, at.width, at.height);
    }
}

} // namespace zazudi::views
