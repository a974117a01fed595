/*
 * Prepares a painter for one chart picture on construction and restores it on destruction.
 */
#include "components/ChartCanvas.h"

#include <QPainter>
#include <QRect>
#include <QRectF>

namespace zazudi::components {

ChartCanvas::ChartCanvas(QPainter& painter, const QRectF& target) : painter_(painter) {
    const QRect area = target.toRect();
    width_ = area.width();
    height_ = area.height();
    painter_.save();
    // Clipped before translating, since area is still in the caller's coordinates.
    painter_.setClipRect(area);
    painter_.translate(area.topLeft());
    painter_.fillRect(QRect(0, 0, width_, height_), Qt::white);
}

ChartCanvas::~ChartCanvas() { painter_.restore(); }

} // namespace zazudi::components
