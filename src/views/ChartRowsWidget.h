#pragma once

#include <QWidget>
#include <vector>

#include "views/ChartRowsGeometry.h"

namespace zazudi::views {

// The page of a scroll area that holds rows of charts (ChartRowsGeometry): it places them again at
// every resize and asks for the height of its rows, so the scroll area scrolls to the last one.
class ChartRowsWidget : public QWidget {
public:
    ChartRowsWidget(ChartRowsGeometry geometry, QWidget* parent = nullptr);

    // The chart becomes a child of the page, in the next square (or strip) row.
    void addSquare(QWidget* chart);
    void addStrip(QWidget* chart);
    // Forgets the charts, which their owner deletes; the page is empty again.
    void clear();

    const std::vector<QWidget*>& squares() const noexcept { return squares_; }
    const std::vector<QWidget*>& strips() const noexcept { return strips_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCharts();
    void add(QWidget* chart, std::vector<QWidget*>& column);

    ChartRowsGeometry geometry_;
    std::vector<QWidget*> squares_;
    std::vector<QWidget*> strips_;
};

} // namespace zazudi::views
