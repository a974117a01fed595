/*
 * Draws the window background, the chart and then the title, with the chart placed by chartArea
 * inside the target. The control asks for a repaint through its callback, and its state supplies
 * both chart and title.
 */
#include "components/THistogramGraphic.h"

#include <QPainter>
#include <QString>
#include <algorithm>

namespace zazudi::components {

THistogramGraphic::THistogramGraphic(QWidget* parent)
    : DisplayWidget(parent), control_([this] { requestRepaint(); }) {
    resize(300, 200);
}

// A size of 300 by 200 gives a chart at (4, 20) of 292 by 175. Sides below 50 count as 50, so the
// chart never shrinks below 42 by 25.
QRectF THistogramGraphic::chartArea(QSizeF size) {
    const double width = std::max<double>(size.width(), kSmallestSide);
    const double height = std::max<double>(size.height(), kSmallestSide);
    return {static_cast<double>(kSideMargin), static_cast<double>(kTitleStrip), width - 2 * kSideMargin,
            height - kTitleStrip - kBottomMargin};
}

void THistogramGraphic::render(QPainter& painter, const QRectF& target) const {
    painter.fillRect(target, palette().window());
    const QRectF chart = chartArea(target.size()).translated(target.topLeft());
    renderer_.draw(painter, chart, control_.state());
    painter.setPen(palette().windowText().color());
    painter.setFont(font());
    // drawText takes the baseline, so adding the ascent puts the top of the text 2 pixels below
    // the edge.
    painter.drawText(target.topLeft() + QPointF(5, 2 + painter.fontMetrics().ascent()),
                     QString::fromStdString(control_.state().title));
}

} // namespace zazudi::components
