#include "components/TPlot3DGraphic.h"

namespace zazudi::components {

TPlot3DGraphic::TPlot3DGraphic(QWidget* parent)
    : PlotPanelWidget(parent), control_([this] { requestRepaint(); }) {
    control_.setFrame(frameOf(paintArea(size()).size()));
}

void TPlot3DGraphic::renderPaintArea(QPainter& painter, const QRectF& target) const {
    renderer_.draw(painter, target, control_.state());
}

} // namespace zazudi::components
