#include "components/TPlotGraphic.h"

namespace zazudi::components {

TPlotGraphic::TPlotGraphic(QWidget* parent)
    : PlotPanelWidget(parent), control_([this] { requestRepaint(); }) {
    control_.setFrame(frameOf(paintArea(size()).size()));
}

void TPlotGraphic::renderPaintArea(QPainter& painter, const QRectF& target) const {
    renderer_.draw(painter, target, control_.state());
}

} // namespace zazudi::components
