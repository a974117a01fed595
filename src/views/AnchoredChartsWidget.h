#pragma once

#include <QWidget>
#include <utility>
#include <vector>

#include "views/AnchoredPlace.h"

namespace zazudi::views {

// The page of a scroll area whose charts stand at designed places (AnchoredPlace): the stretching
// ones are placed again from the page's width at every resize, since a frame built hidden has no
// width yet. It asks for the height of its lowest chart, so the scroll area scrolls to it.
class AnchoredChartsWidget : public QWidget {
public:
    explicit AnchoredChartsWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    // The chart becomes a child of the page.
    void add(QWidget* chart, AnchoredPlace place);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCharts();

    std::vector<std::pair<QWidget*, AnchoredPlace>> charts_;
};

} // namespace zazudi::views
