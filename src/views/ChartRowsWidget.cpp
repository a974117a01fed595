/*
 * Keeps two columns of child charts laid out by the geometry object. Adding a chart and resizing
 * the page both end in placeCharts, which recomputes every position from the current width. The
 * vectors hold plain pointers, so clear must be called when the charts are deleted, before the
 * next layout touches them.
 */
#include "views/ChartRowsWidget.h"

#include <QResizeEvent>

namespace zazudi::views {
namespace {
QRect rectOf(const ChartPlace& place) { return {place.left, place.top, place.width, place.height}; }
} // namespace

ChartRowsWidget::ChartRowsWidget(ChartRowsGeometry geometry, QWidget* parent) : QWidget(parent), geometry_(geometry) {
    setMinimumWidth(geometry_.minimumWidth());
}

void ChartRowsWidget::addSquare(QWidget* chart) { add(chart, squares_); }

void ChartRowsWidget::addStrip(QWidget* chart) { add(chart, strips_); }

void ChartRowsWidget::add(QWidget* chart, std::vector<QWidget*>& column) {
    chart->setParent(this);
    column.push_back(chart);
    // Computed after the push, so the new row counts; the taller column sets the height.
    setMinimumHeight(geometry_.contentHeight(static_cast<int>(squares_.size()), static_cast<int>(strips_.size())));
    placeCharts();
    // Qt hides a widget when its parent changes, so it has to be shown again.
    chart->show();
}

void ChartRowsWidget::clear() {
    squares_.clear();
    strips_.clear();
    setMinimumHeight(0);
}

void ChartRowsWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCharts();
}

void ChartRowsWidget::placeCharts() {
    for (std::size_t row = 0; row < squares_.size(); ++row)
        squares_[row]->setGeometry(rectOf(geometry_.square(static_cast<int>(row))));
    for (std::size_t row = 0; row < strips_.size(); ++row)
        strips_[row]->setGeometry(rectOf(geometry_.strip(static_cast<int>(row), width())));
}

} // namespace zazudi::views
