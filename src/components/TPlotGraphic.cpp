/*
 * Connects the panel to a control and a renderer: presses go to the control, its callback requests
 * a repaint, and the renderer draws the state the control holds.
 */
#include "components/TPlotGraphic.h"

namespace zazudi::components {

TPlotGraphic::TPlotGraphic(QWidget* parent) : ChartPanelWidget(parent), control_([this] { requestRepaint(); }) {
    const ChartRect box = paintBox();
    control_.setPictureSize(box.width(), box.height());
}

void TPlotGraphic::chartPress(MouseButton button, int x, int y, KeyModifiers) {
    if (button == MouseButton::Left) setFocus(Qt::MouseFocusReason);
    control_.mouseDown(button, x, y);
}

void TPlotGraphic::renderChart(QPainter& painter, const QRectF& target) const {
    renderer_.draw(painter, target, control_.state());
}

} // namespace zazudi::components
